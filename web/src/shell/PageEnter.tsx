"use client";
import { usePathname } from "next/navigation";
import type { ReactNode } from "react";

/** Re-creates the route content on each path change so it fades in again. */
export function PageEnter({ children }: { children: ReactNode }) {
  const path = usePathname();
  return (
    <div key={path} className="tz-page-enter">
      {children}
    </div>
  );
}
