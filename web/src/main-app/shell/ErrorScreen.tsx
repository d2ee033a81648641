"use client";
import { Component, type ErrorInfo, type ReactNode } from "react";
import { Button } from "@/ui/kit";

export function ErrorScreen({ error }: { error: unknown }) {
  const message = error instanceof Error ? error.message : String(error);
  return (
    <div className="tz-app-error" role="alert">
      <h1 className="h3">Something went wrong.</h1>
      <p className="body-sm">The app hit an unexpected error. Reloading usually fixes it.</p>
      <div style={{ display: "flex", gap: 10, justifyContent: "center" }}>
        <Button onClick={() => window.location.reload()}>Reload</Button>
        <Button variant="secondary" onClick={() => window.location.assign("/")}>Back to home</Button>
      </div>
      <pre>{message}</pre>
    </div>
  );
}

/** Any drawing error in the shell or a view replaces the whole main app with the error screen. */
export class ErrorGuard extends Component<{ children: ReactNode }, { error: unknown }> {
  state = { error: null as unknown };

  static getDerivedStateFromError(error: unknown) {
    return { error };
  }

  componentDidCatch(error: unknown, _info: ErrorInfo) {
    console.error("Tarvelon app error:", error);
  }

  render() {
    return this.state.error !== null ? <ErrorScreen error={this.state.error} /> : this.props.children;
  }
}
