import Link from "next/link";
import { SiteHeader } from "@/shell/SiteHeader";

export default function NotFound() {
  return (
    <>
      <SiteHeader />
      <main className="tz-page">
        <h1>Page not found</h1>
        <p><Link href="/">Back to home</Link></p>
      </main>
    </>
  );
}
