import "@/text/math-styles";
import { ComingSoon } from "@/shell/ComingSoon";
import { route, routeMetadata } from "@/site/routes";

const PATH = "/drill";
export const metadata = routeMetadata(PATH);

export default function Page() {
  return <ComingSoon heading={route(PATH).heading} summary={route(PATH).description} />;
}
