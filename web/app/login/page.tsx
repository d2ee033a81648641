import { LoginPage } from "@/main-app/account/LoginPage";
import { routeMetadata } from "@/site/routes";

export const metadata = routeMetadata("/login");

export default function Page() {
  return <LoginPage />;
}
