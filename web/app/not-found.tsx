import type { Metadata } from "next";
import { NotFoundPage } from "@/shell/NotFoundPage";
import { NOT_FOUND_TITLE } from "@/site/routes";

export const metadata: Metadata = { title: NOT_FOUND_TITLE, description: "This page does not exist." };

export default function NotFound() {
  return <NotFoundPage />;
}
