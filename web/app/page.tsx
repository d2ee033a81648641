import { SiteHeader } from "@/shell/SiteHeader";
import { routeMetadata } from "@/site/routes";

export const metadata = routeMetadata("/");

export default function HomePage() {
  return (
    <>
      <SiteHeader />
      <main className="tz-page">
        <h1>Study smarter for the Digital SAT and the ACT</h1>
        <p>Adaptive full-length practice tests, targeted practice by domain, and a tutor that explains every choice.</p>
        <p><a href="/app">Open app</a></p>
      </main>
    </>
  );
}
