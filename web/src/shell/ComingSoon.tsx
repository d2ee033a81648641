import { SiteHeader } from "./SiteHeader";

/** An honest placeholder for a route whose page has not been built yet. */
export function ComingSoon({ heading, summary }: { heading: string; summary: string }) {
  return (
    <>
      <SiteHeader />
      <main className="tz-page tz-coming-soon">
        <p className="overline">Coming soon</p>
        <h1 className="h2">{heading}</h1>
        <p className="lead">{summary}</p>
        <p className="body-sm">This page is not available in this build yet.</p>
        <p>
          <a href="/" className="tz-btn tz-secondary tz-coming-back">
            Back to Home
          </a>
        </p>
      </main>
    </>
  );
}
