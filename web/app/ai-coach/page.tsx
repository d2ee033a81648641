import { ComingSoon } from "@/shell/ComingSoon";
import { route, routeMetadata } from "@/site/routes";

const PATH = "/ai-coach";
export const metadata = routeMetadata(PATH);

export default function Page() {
  return <ComingSoon heading={route(PATH).heading} summary={route(PATH).description} />;
}
