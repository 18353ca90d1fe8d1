// The atlas's state outlines, already projected into the 975 × 610 frame.
declare module "us-atlas/states-albers-10m.json" {
  import type { GeometryCollection, Topology } from "topojson-specification";
  const atlas: Topology<{ states: GeometryCollection; nation: GeometryCollection }>;
  export default atlas;
}
