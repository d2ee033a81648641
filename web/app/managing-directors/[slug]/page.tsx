import { notFound } from "next/navigation";
import { ComingSoon } from "@/shell/ComingSoon";
import { FOUNDER_PAGES, ROUTES, routeMetadata } from "@/site/routes";

export const dynamicParams = false;

export function generateStaticParams() {
  return FOUNDER_PAGES.map((p) => ({ slug: p.slug }));
}

export async function generateMetadata({ params }: { params: Promise<{ slug: string }> }) {
  const { slug } = await params;
  return routeMetadata(`/managing-directors/${slug}`);
}

export default async function Page({ params }: { params: Promise<{ slug: string }> }) {
  const { slug } = await params;
  const r = ROUTES.find((x) => x.path === `/managing-directors/${slug}`);
  if (!r) notFound();
  return <ComingSoon heading={r.heading} summary={r.description} />;
}
