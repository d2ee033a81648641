import type { NextConfig } from "next";

const config: NextConfig = {
  output: "export",
  trailingSlash: true,
  images: { unoptimized: true },
  poweredByHeader: false,
  // The host serves whatever lands in out/; source maps would only bloat the executable.
  productionBrowserSourceMaps: false,
};

export default config;
