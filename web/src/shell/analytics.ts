// The analytics event helper: the tag manager's event function when loaded, else its data layer.
type Gtag = (...args: unknown[]) => void;
interface TagWindow {
  gtag?: Gtag;
  dataLayer?: unknown[];
}

export function trackEvent(name: string, params: Record<string, unknown> = {}): void {
  try {
    const w = window as unknown as TagWindow;
    if (typeof w.gtag === "function") w.gtag("event", name, params);
    else (w.dataLayer ??= []).push({ event: name, ...params });
  } catch {
    // analytics never interrupts the page
  }
}
