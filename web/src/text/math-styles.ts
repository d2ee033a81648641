// KaTeX's style sheet; its fonts are bundled into the export beside it.
import "katex/dist/katex.min.css";
