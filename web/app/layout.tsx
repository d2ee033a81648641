import type { Metadata } from "next";
import type { ReactNode } from "react";
import "@/shell/fonts";
import "@/shell/globals.css";

export const metadata: Metadata = {
  title: "Tarvelon — Digital SAT & ACT Prep",
  description: "Full-length adaptive SAT and ACT practice tests, an AI tutor and progress tracking.",
  icons: { icon: "/favicon.ico" },
};

export default function RootLayout({ children }: { children: ReactNode }) {
  return (
    <html lang="en" data-theme="light">
      <body>{children}</body>
    </html>
  );
}
