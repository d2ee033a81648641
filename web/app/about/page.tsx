import type { Metadata } from "next";
import { SiteHeader } from "@/shell/SiteHeader";

export const metadata: Metadata = { title: "About Tarvelon" };

export default function AboutPage() {
  return (
    <>
      <SiteHeader />
      <main className="tz-page">
        <h1>About Tarvelon</h1>
        <p>Tarvelon is a study application for students preparing for the Digital SAT and the ACT.</p>
      </main>
    </>
  );
}
