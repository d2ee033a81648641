/*
 * Entry point: runs the app without hooks and returns its exit code.
 */
#include "app/app_context.hpp"

int main() { return tarvelon::app::run(); }
