"use client";
// The exam runner's floating graphing calculator.
import { createPortal } from "react-dom";
import { settings } from "@/services/settings";
import { Icon } from "@/ui/Icon";
import { vendorScriptUrl } from "./vendorScript";
import { useDragOffset, useGraphingCalculator } from "./useGraphingCalculator";
import "./calculator.css";

const SCRIPT_ID = "desmos-api";
const OPTIONS = { keypad: true, expressions: true, settingsMenu: false, border: false };

export function RunnerCalculator({ onClose }: { onClose: () => void }) {
  const src = vendorScriptUrl(settings.calculatorScriptBase, "1.10", settings.calculatorKeyRunner);
  const { hostRef, mode } = useGraphingCalculator(SCRIPT_ID, src, OPTIONS);
  const { offset, dragHandlers } = useDragOffset();

  // Into the body: an animated ancestor would otherwise anchor the fixed panel to itself, not the window.
  if (typeof document === "undefined") return null;
  return createPortal(
    <div className="calc-runner" data-testid="runner-calculator" style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}>
      <div className="calc-runner-head" {...dragHandlers}>
        <Icon name="calculator" size={16} />
        <span className="calc-runner-title">Graphing Calculator</span>
        <button type="button" className="calc-runner-close" aria-label="Close calculator" onClick={onClose}>
          <Icon name="x" size={16} />
        </button>
      </div>
      <div className="calc-body">
        <div ref={hostRef} className="calc-host" hidden={mode.kind === "offline"} />
        {mode.kind === "offline" && <mode.Calculator />}
        {mode.kind === "unavailable" && <p className="calc-notice">The calculator could not be loaded.</p>}
      </div>
    </div>,
    document.body,
  );
}

export default RunnerCalculator;
