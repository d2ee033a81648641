import type { Metadata } from "next";
import { notFound } from "next/navigation";
import { EmailCapture } from "@/shell/EmailCapture";
import { SiteHeader } from "@/shell/SiteHeader";
import { GUIDE_DOMAINS } from "@/site/guide/domains";

export const dynamicParams = false;

export function generateStaticParams() {
  return GUIDE_DOMAINS.map((d) => ({ domain: d.slug }));
}

export async function generateMetadata({ params }: { params: Promise<{ domain: string }> }): Promise<Metadata> {
  const { domain } = await params;
  const d = GUIDE_DOMAINS.find((g) => g.slug === domain);
  return { title: d ? `${d.title} Guide | Tarvelon` : "SAT Guide | Tarvelon" };
}

export default async function GuidePage({ params }: { params: Promise<{ domain: string }> }) {
  const { domain } = await params;
  const d = GUIDE_DOMAINS.find((g) => g.slug === domain);
  if (!d) notFound();
  return (
    <>
      <SiteHeader />
      <main className="tz-page">
        <p>{d.section} · {d.share}</p>
        <h1>{d.title}</h1>
        <p>{d.tagline}</p>
        <EmailCapture
          variant="inline"
          title="Master this domain faster"
          subtitle="Get weekly practice tips and strategy breakdowns for every SAT domain — free."
        />
      </main>
    </>
  );
}
