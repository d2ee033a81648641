import type { Metadata, Viewport } from "next";
import type { ReactNode } from "react";
import "@/shell/fonts";
import "@/ui/tokens.css";
import "@/shell/globals.css";
import "@/shell/shell.css";
import { AnalyticsLoaders } from "@/shell/Analytics";
import { BottomBar } from "@/shell/BottomBar";
import { PageEnter } from "@/shell/PageEnter";
import { RedirectGuard } from "@/shell/RedirectGuard";
import { ScrollTop } from "@/shell/ScrollTop";

export const metadata: Metadata = {
  title: "Tarvelon — Digital SAT & ACT Prep",
  description: "Full-length adaptive SAT and ACT practice tests, an AI tutor and progress tracking.",
  icons: { icon: "/favicon.ico" },
};

export const viewport: Viewport = { colorScheme: "light", themeColor: "#ffffff" };

// The theme is always light: the document says so and ignores the system preference.
export default function RootLayout({ children }: { children: ReactNode }) {
  return (
    <html lang="en" data-theme="light" style={{ colorScheme: "light" }}>
      <body>
        <RedirectGuard />
        <PageEnter>{children}</PageEnter>
        <BottomBar />
        <ScrollTop />
        <AnalyticsLoaders />
      </body>
    </html>
  );
}
