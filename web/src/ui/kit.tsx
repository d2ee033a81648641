"use client";
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { Icon } from "./Icon";
import { countUpValue, formatCount } from "./count";
import { useBecomingVisible } from "./visible";

export { Logo, LogoMark } from "./Logo";

// ---- Button ---------------------------------------------------------------------------------

export type ButtonVariant = "primary" | "secondary" | "ghost" | "dark" | "cyan";
export type ButtonSize = "sm" | "md" | "lg";

const BUTTON_SIZES: Record<ButtonSize, { padding: string; fontSize: number; radius: string; gap: number; icon: number }> = {
  sm: { padding: "8px 14px", fontSize: 13, radius: "var(--radius-sm)", gap: 6, icon: 15 },
  md: { padding: "11px 20px", fontSize: 15, radius: "var(--radius-md)", gap: 8, icon: 17 },
  lg: { padding: "15px 28px", fontSize: 17, radius: "var(--radius-md)", gap: 9, icon: 19 },
};

const BUTTON_VARIANTS: Record<ButtonVariant, CSSProperties> = {
  primary: { background: "var(--brand-600)", color: "#fff", boxShadow: "var(--shadow-brand)", border: "1px solid transparent" },
  secondary: { background: "#fff", color: "var(--fg)", border: "1px solid var(--border-strong)" },
  ghost: { background: "transparent", color: "var(--fg-muted)", border: "1px solid transparent" },
  dark: { background: "var(--ink-900)", color: "#fff", border: "1px solid transparent" },
  cyan: { background: "var(--cyan-500)", color: "#fff", border: "1px solid transparent" },
};

export function buttonStyle(variant: ButtonVariant = "primary", size: ButtonSize = "md", full = false): CSSProperties {
  const s = BUTTON_SIZES[size];
  return {
    display: "inline-flex",
    alignItems: "center",
    justifyContent: "center",
    gap: s.gap,
    padding: s.padding,
    fontSize: s.fontSize,
    borderRadius: s.radius,
    fontFamily: "var(--font-sans)",
    fontWeight: 600,
    whiteSpace: "nowrap",
    cursor: "pointer",
    textDecoration: "none",
    width: full ? "100%" : undefined,
    ...BUTTON_VARIANTS[variant],
  };
}

export function Button({
  variant = "primary",
  size = "md",
  icon,
  iconRight,
  onClick,
  full = false,
  style,
  type = "button",
  disabled,
  children,
  ...rest
}: {
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: string;
  iconRight?: string;
  onClick?: () => void;
  full?: boolean;
  style?: CSSProperties;
  type?: "button" | "submit" | "reset";
  disabled?: boolean;
  children?: ReactNode;
  "aria-label"?: string;
  title?: string;
}) {
  const s = BUTTON_SIZES[size];
  return (
    <button type={type} onClick={onClick} disabled={disabled} className={`tz-btn tz-${variant}`} style={{ ...buttonStyle(variant, size, full), ...style }} {...rest}>
      {icon && <Icon name={icon} size={s.icon} />}
      {children}
      {iconRight && <Icon name={iconRight} size={s.icon} />}
    </button>
  );
}

// ---- Badge ----------------------------------------------------------------------------------

export type BadgeTone = "brand" | "cyan" | "success" | "warning" | "danger" | "dark" | "ghost" | "gradient";

const BADGE_TONES: Record<BadgeTone, CSSProperties> = {
  brand: { background: "var(--brand-50)", color: "var(--brand-700)" },
  cyan: { background: "var(--cyan-50)", color: "var(--cyan-700)" },
  success: { background: "var(--success-tint)", color: "var(--success-fg)" },
  warning: { background: "var(--warning-tint)", color: "var(--warning-fg)" },
  danger: { background: "var(--danger-tint)", color: "var(--danger-fg)" },
  dark: { background: "var(--ink-900)", color: "#fff" },
  ghost: { background: "var(--bg-muted)", color: "var(--fg-muted)" },
  gradient: { background: "linear-gradient(90deg, var(--brand-600), var(--cyan-500))", color: "#fff" },
};

export function Badge({ tone = "brand", icon, style, children }: { tone?: BadgeTone; icon?: string; style?: CSSProperties; children?: ReactNode }) {
  return (
    <span
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 5,
        fontSize: 12,
        fontWeight: 600,
        padding: "5px 11px",
        borderRadius: "var(--radius-full)",
        lineHeight: 1.2,
        whiteSpace: "nowrap",
        ...BADGE_TONES[tone],
        ...style,
      }}
    >
      {icon && <Icon name={icon} size={13} />}
      {children}
    </span>
  );
}

// ---- Avatar ---------------------------------------------------------------------------------

export function Avatar({ initials, color = "var(--brand-600)", size = 36, src }: { initials?: string; color?: string; size?: number; src?: string }) {
  return (
    <span
      style={{
        width: size,
        height: size,
        borderRadius: "50%",
        background: color,
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        overflow: "hidden",
        flexShrink: 0,
        color: "#fff",
        fontFamily: "var(--font-display)",
        fontWeight: 700,
        fontSize: size * 0.4,
      }}
    >
      {src ? <img src={src} alt="" style={{ width: "100%", height: "100%", objectFit: "cover" }} /> : initials}
    </span>
  );
}

// ---- Ring -----------------------------------------------------------------------------------

export function ringGeometry(pct: number, size: number, stroke: number) {
  const r = (size - stroke) / 2;
  const circumference = 2 * Math.PI * r;
  const p = Math.min(100, Math.max(0, pct));
  return { r, circumference, offset: circumference * (1 - p / 100) };
}

export function Ring({
  pct = 90,
  size = 132,
  stroke = 15,
  color = "var(--brand-600)",
  track = "#EDF1F7",
  children,
}: {
  pct?: number;
  size?: number;
  stroke?: number;
  color?: string;
  track?: string;
  children?: ReactNode;
}) {
  const { r, circumference, offset } = ringGeometry(pct, size, stroke);
  const [shown, setShown] = useState(false);
  useEffect(() => setShown(true), []);
  return (
    <div style={{ position: "relative", width: size, height: size }}>
      <svg width={size} height={size} style={{ transform: "rotate(-90deg)" }} aria-hidden="true">
        <circle cx={size / 2} cy={size / 2} r={r} fill="none" stroke={track} strokeWidth={stroke} />
        {pct > 0 && (
          <circle
            className="tz-ring-arc"
            cx={size / 2}
            cy={size / 2}
            r={r}
            fill="none"
            stroke={color}
            strokeWidth={stroke}
            strokeLinecap="round"
            strokeDasharray={circumference}
            strokeDashoffset={shown ? offset : circumference}
            style={{ transition: "stroke-dashoffset 1s var(--ease-out)" }}
          />
        )}
      </svg>
      <div style={{ position: "absolute", inset: 0, display: "flex", alignItems: "center", justifyContent: "center", flexDirection: "column" }}>{children}</div>
    </div>
  );
}

// ---- Bar rows -------------------------------------------------------------------------------

function BarLine({ label, sub, pct, color, fill, duration }: { label: ReactNode; sub?: ReactNode; pct: number; color: string; fill: number; duration: string }) {
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
      <div style={{ display: "flex", justifyContent: "space-between", alignItems: "baseline", gap: 8, fontSize: 14 }}>
        <span>
          {label}
          {sub !== undefined && <span className="mono" style={{ marginLeft: 8, fontSize: 12, color: "var(--fg-subtle)" }}>{sub}</span>}
        </span>
        <span className="mono" style={{ fontSize: 13 }}>{pct}%</span>
      </div>
      <div style={{ height: 9, borderRadius: 999, background: "var(--bg-muted)", overflow: "hidden" }}>
        <div style={{ height: "100%", width: `${Math.min(100, Math.max(0, fill))}%`, background: color, borderRadius: 999, transition: `width ${duration} var(--ease-out)` }} />
      </div>
    </div>
  );
}

export function BarRow({ label, pct, color = "var(--brand-600)" }: { label: ReactNode; pct: number; color?: string }) {
  const [shown, setShown] = useState(false);
  useEffect(() => setShown(true), []);
  return <BarLine label={label} pct={pct} color={color} fill={shown ? pct : 0} duration="1s" />;
}

export function RevealingBarRow({ label, pct, color = "var(--brand-600)", shown, sub }: { label: ReactNode; pct: number; color?: string; shown: boolean; sub?: ReactNode }) {
  return <BarLine label={label} sub={sub} pct={pct} color={color} fill={shown ? pct : 0} duration="1.1s" />;
}

// ---- Reveal and count-up --------------------------------------------------------------------

export function Reveal({ delay = 0, y = 22, style, children }: { delay?: number; y?: number; style?: CSSProperties; children?: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const visible = useBecomingVisible(ref);
  return (
    <div
      ref={ref}
      className="tz-reveal"
      style={{
        opacity: visible ? 1 : 0,
        transform: visible ? "none" : `translateY(${y}px)`,
        transition: `opacity 0.65s var(--ease-out) ${delay}ms, transform 0.7s var(--ease-out) ${delay}ms`,
        ...style,
      }}
    >
      {children}
    </div>
  );
}

/** The count-up's current value, animating from 0 once the element first becomes visible. */
export function useCountUp<T extends Element>(to: number, duration = 1300) {
  const ref = useRef<T>(null);
  const visible = useBecomingVisible(ref);
  const [value, setValue] = useState(0);
  useEffect(() => {
    if (!visible) return;
    const start = performance.now();
    let frame = requestAnimationFrame(function tick(now) {
      const t = Math.min(1, (now - start) / duration);
      setValue(countUpValue(to, t));
      if (t < 1) frame = requestAnimationFrame(tick);
    });
    // frames can be skipped in a hidden window: land on the target regardless
    const settle = window.setTimeout(() => setValue(to), duration + 500);
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(settle);
    };
  }, [visible, to, duration]);
  return [ref, value] as const;
}

export function CountUp({
  to,
  prefix = "",
  suffix = "",
  label,
  decimals = 0,
  color = "var(--brand-600)",
  big = 32,
  duration = 1300,
}: {
  to: number;
  prefix?: string;
  suffix?: string;
  label?: ReactNode;
  decimals?: number;
  color?: string;
  big?: number;
  duration?: number;
}) {
  const [ref, value] = useCountUp<HTMLDivElement>(to, duration);
  return (
    <div ref={ref}>
      <div style={{ fontFamily: "var(--font-display)", fontWeight: 800, fontSize: big, color, lineHeight: 1.1 }} data-count-up>
        {prefix}
        {formatCount(value, decimals)}
        {suffix}
      </div>
      {label !== undefined && <div style={{ fontSize: 13, color: "var(--fg-muted)", marginTop: 4 }}>{label}</div>}
    </div>
  );
}
