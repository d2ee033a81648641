// Build-time settings. Each NEXT_PUBLIC_ name must appear literally so the bundler inlines it.
function pick(v: string | undefined, fallback: string): string {
  return v && v.trim() !== "" ? v.trim() : fallback;
}
function optional(v: string | undefined): string | null {
  return v && v.trim() !== "" ? v.trim() : null;
}

export const settings = {
  backendUrl: pick(process.env.NEXT_PUBLIC_BACKEND_URL, "http://127.0.0.1:54321"),
  backendKey: pick(process.env.NEXT_PUBLIC_BACKEND_KEY, "tarvelon-local-anon-key"),
  serviceOrigin: pick(process.env.NEXT_PUBLIC_SERVICE_ORIGIN, "http://127.0.0.1:54321").replace(/\/+$/, ""),
  analyticsId: optional(process.env.NEXT_PUBLIC_ANALYTICS_ID),
  adsConversionId: optional(process.env.NEXT_PUBLIC_ADS_CONVERSION_ID),
  adsPublisherId: optional(process.env.NEXT_PUBLIC_ADS_PUBLISHER_ID),
  pageViewScript: optional(process.env.NEXT_PUBLIC_PAGEVIEW_SCRIPT),
  speedScript: optional(process.env.NEXT_PUBLIC_SPEED_SCRIPT),
  // Graphing calculator vendor: one key per API version; an unset key loads no vendor script.
  calculatorScriptBase: pick(process.env.NEXT_PUBLIC_CALCULATOR_SCRIPT_BASE, "https://www.desmos.com/api").replace(/\/+$/, ""),
  calculatorKeyRunner: optional(process.env.NEXT_PUBLIC_CALCULATOR_KEY_RUNNER),
  calculatorKeyShared: optional(process.env.NEXT_PUBLIC_CALCULATOR_KEY_SHARED),
  siteUrl: pick(process.env.NEXT_PUBLIC_SITE_URL, "https://tarvelon.app"),
  contactEmail: pick(process.env.NEXT_PUBLIC_CONTACT_EMAIL, "hello@tarvelon.app"),
  supportEmail: pick(process.env.NEXT_PUBLIC_SUPPORT_EMAIL, "support@tarvelon.app"),
} as const;
