import { SiteHeader } from "@/shell/SiteHeader";
import { routeMetadata } from "@/site/routes";

export const metadata = routeMetadata("/about");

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
