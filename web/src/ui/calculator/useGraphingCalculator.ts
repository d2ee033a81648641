"use client";
// What fills a calculator panel's body: the vendor's calculator when its script loads, otherwise
// the offline calculator, fetched only then so its libraries cost other pages nothing.
import { useEffect, useRef, useState, type ComponentType, type PointerEvent as ReactPointerEvent } from "react";
import { whenVendorReady, type VendorCalculator } from "./vendorScript";

export type BodyMode =
  | { kind: "waiting" }
  | { kind: "vendor" }
  | { kind: "offline"; Calculator: ComponentType }
  | { kind: "unavailable" };

export function useGraphingCalculator(scriptId: string, src: string | null, options: Record<string, unknown>) {
  const hostRef = useRef<HTMLDivElement>(null);
  const [mode, setMode] = useState<BodyMode>({ kind: "waiting" });
  const optionsRef = useRef(options);

  useEffect(() => {
    let alive = true;
    let calculator: VendorCalculator | null = null;
    const offline = () => {
      import("./OfflineCalculator").then(
        (m) => alive && setMode({ kind: "offline", Calculator: m.OfflineCalculator }),
        (err: unknown) => {
          console.error("Offline calculator failed to load:", err);
          if (alive) setMode({ kind: "unavailable" });
        },
      );
    };
    const stop = whenVendorReady(scriptId, src, (outcome) => {
      if (!alive) return;
      if (!outcome.ok || !hostRef.current) return offline();
      try {
        calculator = outcome.api.GraphingCalculator(hostRef.current, optionsRef.current);
        setMode({ kind: "vendor" });
      } catch (err) {
        console.error("Desmos init failed:", err);
        offline();
      }
    });
    return () => {
      alive = false;
      stop();
      try {
        calculator?.destroy();
      } catch {
        // the vendor's teardown errors change nothing for the page
      }
    };
  }, [scriptId, src]);

  return { hostRef, mode };
}

// Dragging a panel by its header: the panel moves by the pointer's movement.
export function useDragOffset() {
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const last = useRef<{ x: number; y: number } | null>(null);

  const onPointerDown = (e: ReactPointerEvent<HTMLElement>) => {
    if (e.button !== 0 || (e.target as Element).closest("button")) return;
    last.current = { x: e.clientX, y: e.clientY };
    e.currentTarget.setPointerCapture?.(e.pointerId);
    e.preventDefault();
  };
  const onPointerMove = (e: ReactPointerEvent<HTMLElement>) => {
    const from = last.current;
    if (!from) return;
    const dx = e.clientX - from.x;
    const dy = e.clientY - from.y;
    last.current = { x: e.clientX, y: e.clientY };
    setOffset((o) => ({ x: o.x + dx, y: o.y + dy }));
  };
  const onPointerEnd = () => {
    last.current = null;
  };
  return { offset, dragHandlers: { onPointerDown, onPointerMove, onPointerUp: onPointerEnd, onPointerCancel: onPointerEnd } };
}
