"use client";
// Our own graphing calculator, shown in a panel when the vendor's cannot load: expression rows
// evaluated top to bottom, functions of x plotted, with wheel/drag zoom and zoom buttons.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import functionPlot, { Chart, type FunctionPlotDatumScope } from "function-plot";
import { ZoomInIcon, ZoomOutIcon } from "lucide-react";
import { Icon } from "@/ui/Icon";
import { defaultView, evaluateRows, fitView, zoomView, ZOOM_STEP, type View } from "./offlineMath";
import "./offline.css";

const COLOURS = 6;
// Until the plot area can be measured (or where it cannot, as in tests).
const FALLBACK_SIZE = { width: 320, height: 240 };

interface Row {
  id: number;
  colour: number;
  text: string;
}

function usePlotSize(ref: React.RefObject<HTMLDivElement | null>) {
  const [size, setSize] = useState(FALLBACK_SIZE);
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = (width: number, height: number) => {
      width = Math.floor(width);
      height = Math.floor(height);
      if (width > 40 && height > 40) setSize((s) => (s.width === width && s.height === height ? s : { width, height }));
    };
    const rect = el.getBoundingClientRect();
    measure(rect.width, rect.height);
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => measure(entry.contentRect.width, entry.contentRect.height));
    observer.observe(el);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}

function chartView(chart: Chart): View | null {
  const x = chart.meta.xScale?.domain();
  const y = chart.meta.yScale?.domain();
  return x && y ? { x: [x[0], x[1]], y: [y[0], y[1]] } : null;
}

// function-plot keeps every chart it made in a static table; a replaced one is let go.
function forget(chart: Chart | null) {
  for (const key of Object.keys(Chart.cache)) if (Chart.cache[key] === chart) delete Chart.cache[key];
}

export function OfflineCalculator() {
  const [rows, setRows] = useState<Row[]>([{ id: 1, colour: 0, text: "" }]);
  const nextId = useRef(2);
  const focusId = useRef<number | null>(null);
  const results = useMemo(() => evaluateRows(rows.map((r) => r.text)), [rows]);
  const plotRef = useRef<HTMLDivElement>(null);
  const size = usePlotSize(plotRef);
  const chartRef = useRef<Chart | null>(null);
  // a view asked for by the buttons; otherwise a redraw keeps whatever wheel/drag made of the view
  const requested = useRef<View | null>(null);
  const [redraws, setRedraws] = useState(0);

  useEffect(() => {
    const el = plotRef.current;
    if (!el) return;
    const previous = chartRef.current;
    const resized = previous && (previous.options.width !== size.width || previous.options.height !== size.height);
    const shown = previous && chartView(previous);
    const kept = shown ? (resized ? fitView(shown, size.width, size.height) : shown) : null;
    const view = requested.current ?? kept ?? defaultView(size.width, size.height);
    requested.current = null;
    const data = rows.flatMap((row, i) => {
      const r = results[i];
      if (r.kind !== "function") return [];
      return [
        {
          fn: (scope: FunctionPlotDatumScope) => r.at(Number(scope.x)),
          graphType: "polyline" as const,
          sampler: "builtIn" as const,
          attr: { class: `oc-line oc-c${row.colour}` },
        },
      ];
    });
    forget(previous);
    // a fresh drawing each time: function-plot keeps its zoom state on the old svg otherwise
    el.replaceChildren();
    try {
      chartRef.current = functionPlot({
        target: el,
        width: size.width,
        height: size.height,
        grid: true,
        xAxis: { domain: [view.x[0], view.x[1]] },
        yAxis: { domain: [view.y[0], view.y[1]] },
        data,
      });
    } catch (err) {
      chartRef.current = null;
      console.error("Offline calculator could not draw:", err);
    }
  }, [rows, results, size, redraws]);

  useEffect(
    () => () => {
      forget(chartRef.current);
    },
    [],
  );

  useEffect(() => {
    if (focusId.current === null) return;
    document.getElementById(`oc-row-${focusId.current}`)?.focus();
    focusId.current = null;
  }, [rows]);

  const setView = (view: View) => {
    requested.current = view;
    setRedraws((n) => n + 1);
  };
  const zoom = (factor: number) => {
    const chart = chartRef.current;
    setView(zoomView((chart && chartView(chart)) ?? defaultView(size.width, size.height), factor));
  };

  const addRow = (after?: number) => {
    const id = nextId.current++;
    focusId.current = id;
    setRows((rs) => {
      const row = { id, colour: (id - 1) % COLOURS, text: "" };
      const at = after === undefined ? rs.length : rs.findIndex((r) => r.id === after) + 1;
      return [...rs.slice(0, at), row, ...rs.slice(at)];
    });
  };
  const removeRow = (id: number) => setRows((rs) => (rs.length > 1 ? rs.filter((r) => r.id !== id) : rs.map((r) => ({ ...r, text: "" }))));
  const edit = (id: number, text: string) => setRows((rs) => rs.map((r) => (r.id === id ? { ...r, text } : r)));
  const onKey = (e: KeyboardEvent<HTMLInputElement>, id: number) => {
    if (e.key === "Enter") {
      e.preventDefault();
      addRow(id);
    }
  };

  return (
    <div className="oc" data-testid="offline-calculator">
      <div className="oc-list">
        <ol className="oc-rows">
          {rows.map((row, i) => {
            const r = results[i];
            return (
              <li key={row.id} className="oc-row" data-kind={r.kind}>
                <span className={`oc-swatch oc-c${row.colour}`} data-shown={r.kind === "function"} aria-hidden />
                <div className="oc-entry">
                  <input
                    id={`oc-row-${row.id}`}
                    className="oc-input mono"
                    value={row.text}
                    placeholder={i === 0 ? "y = x^2 - 3" : ""}
                    aria-label={`Expression ${i + 1}`}
                    spellCheck={false}
                    autoComplete="off"
                    onChange={(e) => edit(row.id, e.target.value)}
                    onKeyDown={(e) => onKey(e, row.id)}
                  />
                  {r.kind === "constant" && <output className="oc-value mono">= {r.value}</output>}
                  {r.kind === "assignment" && (
                    <output className="oc-value mono">
                      {r.name} = {r.value}
                    </output>
                  )}
                  {r.kind === "error" && (
                    <span className="oc-error" role="alert">
                      {r.message}
                    </span>
                  )}
                </div>
                <button type="button" className="oc-icon-btn" aria-label={`Remove row ${i + 1}`} onClick={() => removeRow(row.id)}>
                  <Icon name="x" size={14} />
                </button>
              </li>
            );
          })}
        </ol>
        <button type="button" className="oc-add" onClick={() => addRow()}>
          <Icon name="plus" size={14} /> Add expression
        </button>
      </div>
      <div className="oc-plot-wrap">
        <div ref={plotRef} className="oc-plot" data-testid="offline-plot" />
        <div className="oc-zoom">
          <button type="button" className="oc-icon-btn" aria-label="Zoom in" title="Zoom in" onClick={() => zoom(1 / ZOOM_STEP)}>
            <ZoomInIcon size={16} />
          </button>
          <button type="button" className="oc-icon-btn" aria-label="Zoom out" title="Zoom out" onClick={() => zoom(ZOOM_STEP)}>
            <ZoomOutIcon size={16} />
          </button>
          <button type="button" className="oc-icon-btn" aria-label="Reset view" title="Reset view" onClick={() => setView(defaultView(size.width, size.height))}>
            <Icon name="home" size={16} />
          </button>
        </div>
      </div>
    </div>
  );
}

export default OfflineCalculator;
