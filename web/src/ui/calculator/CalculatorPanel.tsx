"use client";
// The graphing calculator panel shared by the standalone study pages; it sits inside its
// caller's positioned container.
import { settings } from "@/services/settings";
import { vendorScriptUrl } from "./vendorScript";
import { useDragOffset, useGraphingCalculator } from "./useGraphingCalculator";
import "./calculator.css";

const SCRIPT_ID = "desmos-script";
const OPTIONS = { keypad: true, expressions: true, settingsMenu: false, zoomButtons: true };
const START = { left: 120, top: 80 };

export function CalculatorPanel({ onClose }: { onClose: () => void }) {
  const src = vendorScriptUrl(settings.calculatorScriptBase, "1.9", settings.calculatorKeyShared);
  const { hostRef, mode } = useGraphingCalculator(SCRIPT_ID, src, OPTIONS);
  const { offset, dragHandlers } = useDragOffset();

  return (
    <div className="calc-panel" data-testid="calculator-panel" style={{ left: START.left + offset.x, top: START.top + offset.y }}>
      <div className="calc-panel-head" {...dragHandlers}>
        <span className="calc-panel-title">📊 Graphing Calculator</span>
        <button type="button" className="calc-panel-close" aria-label="Close calculator" onClick={onClose}>
          ✕
        </button>
      </div>
      <div className="calc-body calc-panel-body">
        <div ref={hostRef} className="calc-host" hidden={mode.kind === "offline"} />
        {mode.kind === "offline" && <mode.Calculator />}
        {mode.kind === "waiting" && <p className="calc-notice">Loading calculator…</p>}
        {mode.kind === "unavailable" && <p className="calc-notice">The calculator could not be loaded.</p>}
      </div>
    </div>
  );
}

export default CalculatorPanel;
