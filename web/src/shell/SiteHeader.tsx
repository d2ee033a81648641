import Link from "next/link";

export function SiteHeader() {
  return (
    <header className="tz-header">
      <Link href="/" aria-label="Tarvelon home">
        <img src="/logo.svg" alt="Tarvelon" width={132} height={32} />
      </Link>
      <nav>
        <Link href="/about">About</Link>
        <Link href="/sat-guide/algebra">SAT Guide</Link>
        <Link href="/app">Open app</Link>
      </nav>
    </header>
  );
}
