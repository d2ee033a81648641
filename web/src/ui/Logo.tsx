"use client";

// The brand mark, drawn; `dark` gives the white version for dark backgrounds.
export function LogoMark({ size = 30, dark = false }: { size?: number; dark?: boolean }) {
  const plate = dark ? "#ffffff" : "var(--brand-600)";
  const ink = dark ? "var(--ink-900)" : "#ffffff";
  return (
    <svg width={size} height={size} viewBox="0 0 32 32" aria-hidden="true" style={{ display: "block", flexShrink: 0 }}>
      <rect width="32" height="32" rx="9" fill={plate} />
      <path d="M16 6.5 27 11l-11 4.5L5 11z" fill={ink} />
      <path d="M9.5 13.8v4.4c0 2 2.9 3.6 6.5 3.6s6.5-1.6 6.5-3.6v-4.4L16 16.5z" fill={ink} opacity="0.85" />
      <rect x="24.2" y="11.5" width="1.6" height="7" rx="0.8" fill="var(--cyan-400)" />
      <circle cx="25" cy="19.6" r="1.7" fill="var(--cyan-400)" />
    </svg>
  );
}

export function Logo({ height = 30, dark = false, showWord = true }: { height?: number; dark?: boolean; showWord?: boolean }) {
  return (
    <span style={{ display: "inline-flex", alignItems: "center", gap: Math.round(height * 0.3) }}>
      <LogoMark size={height} dark={dark} />
      {showWord && (
        <span
          style={{
            fontFamily: "var(--font-display)",
            fontWeight: 800,
            fontSize: height * 0.66,
            letterSpacing: "-0.02em",
            color: dark ? "#fff" : "var(--ink-900)",
            lineHeight: 1,
          }}
        >
          Tarvelon
        </span>
      )}
    </span>
  );
}

