"use client";
// "Explain every choice" and "Ask Ivrel about this" under one revealed question. The caller
// keys the panel by question so that every question starts with an empty panel.
import { useState, type KeyboardEvent } from "react";
import { Button } from "@/ui/kit";
import { Icon } from "@/ui/Icon";
import { RichText } from "@/text/RichText";
import { serviceApi, type ChatMessage } from "@/services/api";
import { useLatestGate } from "./sourcing";
import {
  CHAT_EMPTY,
  CHAT_FAILED,
  explanationLetter,
  fetchExplanation,
  isCorrectVerdict,
  tutorSystemMessage,
  type Explanation,
  type PanelQuestion,
} from "./tutor";

export interface ExplainPanelProps {
  questionText: string;
  options: string[];
  correctIndex?: number;
  domain?: string | null;
  difficulty?: string | null;
  exam?: string | null;
}

export function ExplainPanel(props: ExplainPanelProps) {
  const q: PanelQuestion = {
    questionText: props.questionText,
    options: props.options,
    correctIndex: props.correctIndex ?? 0,
    domain: props.domain ?? "",
    difficulty: props.difficulty ?? "",
    exam: props.exam ?? "",
  };
  const gate = useLatestGate();
  const [explanation, setExplanation] = useState<Explanation | null>(null);
  const [explaining, setExplaining] = useState(false);
  const [messages, setMessages] = useState<{ role: "user" | "assistant"; content: string }[]>([]);
  const [input, setInput] = useState("");
  const [waiting, setWaiting] = useState(false);
  const [chatOpen, setChatOpen] = useState(false);

  async function explain() {
    if (explanation || explaining) return;
    setExplaining(true);
    const ticket = gate.begin();
    const e = await fetchExplanation(serviceApi(), q);
    if (!gate.current(ticket)) return;
    setExplanation(e);
    setExplaining(false);
  }

  async function send() {
    const text = input.trim();
    if (!text || waiting) return;
    setInput("");
    setChatOpen(true);
    const kept = [...messages, { role: "user" as const, content: text }];
    setMessages(kept);
    setWaiting(true);
    const all: ChatMessage[] = [{ role: "system", content: tutorSystemMessage(q) }, ...kept];
    const r = await serviceApi().ivrel({ messages: all, context: { exam: q.exam } });
    const reply = r.ok ? r.value.reply || CHAT_EMPTY : CHAT_FAILED;
    setMessages((m) => [...m, { role: "assistant", content: reply }]);
    setWaiting(false);
  }

  function onKey(e: KeyboardEvent<HTMLInputElement>) {
    if (e.key === "Enter") {
      e.preventDefault();
      void send();
    }
  }

  return (
    <div className="ma-explain" data-testid="explain-panel">
      <div style={{ display: "flex", gap: 8, flexWrap: "wrap" }}>
        <Button variant="secondary" size="sm" icon="sparkles" onClick={() => void explain()} disabled={explaining}>
          {explanation ? "Explained" : explaining ? "Explaining…" : "Explain every choice"}
        </Button>
        <Button variant="ghost" size="sm" icon="brain" onClick={() => setChatOpen((o) => !o)}>
          Ask Ivrel about this
        </Button>
      </div>
      {explanation && (
        <div className="ma-explanation" data-testid="explanation">
          {explanation.overall && (
            <div style={{ marginBottom: 10 }}>
              <b>In short: </b>
              <RichText text={explanation.overall} />
            </div>
          )}
          {explanation.options.map((item, i) => {
            const ok = isCorrectVerdict(item.verdict);
            return (
              <div key={i} className="ma-explain-row">
                <span className={`ma-letter ${ok ? "ma-letter-ok" : ""}`}>{explanationLetter(item, i)}</span>
                <div>
                  <b>{ok ? "Correct — " : "Wrong — "}</b>
                  <RichText text={item.why ?? ""} />
                </div>
              </div>
            );
          })}
        </div>
      )}
      {chatOpen && (
        <div className="ma-chat" data-testid="question-chat">
          {messages.map((m, i) => (
            <div key={i} className={m.role === "user" ? "ma-msg ma-msg-user" : "ma-msg ma-msg-ivrel"}>
              <RichText text={m.content} />
            </div>
          ))}
          {waiting && <div className="ma-thinking">Ivrel is thinking…</div>}
          <div style={{ display: "flex", gap: 8 }}>
            <input
              className="ma-input"
              value={input}
              placeholder="e.g. Why isn't B correct?"
              onChange={(e) => setInput(e.target.value)}
              onKeyDown={onKey}
              aria-label="Ask Ivrel"
            />
            <button type="button" className="tz-btn ma-send" onClick={() => void send()} disabled={waiting} aria-label="Send">
              <Icon name="arrow-right" size={16} />
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
