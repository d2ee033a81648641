import { notFound } from "next/navigation";
import { ComingSoon } from "@/shell/ComingSoon";
import { COMPARE_PAGES, ROUTES, routeMetadata } from "@/site/routes";

export const dynamicParams = false;

export function generateStaticParams() {
  return COMPARE_PAGES.map((p) => ({ slug: p.slug }));
}

export async function generateMetadata({ params }: { params: Promise<{ slug: string }> }) {
  const { slug } = await params;
  return routeMetadata(`/compare/${slug}`);
}

export default async function Page({ params }: { params: Promise<{ slug: string }> }) {
  const { slug } = await params;
  const r = ROUTES.find((x) => x.path === `/compare/${slug}`);
  if (!r) notFound();
  return <ComingSoon heading={r.heading} summary={r.description} />;
}
