import "@/text/math-styles";
import { MainAppRoot } from "@/main-app/account/MainAppRoot";
import { routeMetadata } from "@/site/routes";

export const metadata = routeMetadata("/app");

export default function Page() {
  return <MainAppRoot />;
}
