import { Icon } from "@/ui/Icon";
import type { ViewKey } from "../types";

/** A view whose issue has not landed yet says so inside the shell. */
export function LaterView({ view }: { view: ViewKey }) {
  return (
    <div className="tz-later" role="status">
      <Icon name="calendar-clock" size={28} />
      <p className="overline">Coming soon</p>
      <h2 className="h3">{view}</h2>
      <p className="body-sm">This view is not available in this build yet. Your results and profile are saved and will show here once it is.</p>
    </div>
  );
}
