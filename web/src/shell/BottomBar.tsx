"use client";
import { BookOpen, House, LayoutDashboard, Trophy, User, type LucideIcon } from "lucide-react";
import { usePathname } from "next/navigation";
import { BOTTOM_ITEMS, bottomItemActive } from "./nav";

const ICON: Record<(typeof BOTTOM_ITEMS)[number]["icon"], LucideIcon> = {
  home: House,
  "book-open": BookOpen,
  "layout-dashboard": LayoutDashboard,
  trophy: Trophy,
  user: User,
};

export function BottomBar() {
  const path = usePathname() ?? "/";
  return (
    <nav className="tz-bottom-bar" aria-label="Main">
      {BOTTOM_ITEMS.map((item) => {
        const active = bottomItemActive(path, item.href);
        const Drawn = ICON[item.icon];
        return (
          <a key={item.label} href={item.href} className={`tz-bottom-item${active ? " is-active" : ""}`} aria-current={active ? "page" : undefined}>
            <Drawn size={22} strokeWidth={active ? 2.2 : 1.75} aria-hidden="true" />
            {active && <span className="tz-bottom-dot" aria-hidden="true" />}
            <span>{item.label}</span>
          </a>
        );
      })}
    </nav>
  );
}
