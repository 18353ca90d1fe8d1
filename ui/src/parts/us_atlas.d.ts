// The atlas's state outlines, already projected into the 975 × 610 frame,
// and the two calls of the topology reader the map makes of them.
declare module "topojson-client" {
  import type { Feature, FeatureCollection, MultiLineString } from "geojson";
  export interface AtlasLayer {
    type: "GeometryCollection";
    geometries: unknown[];
  }
  export interface Atlas {
    type: "Topology";
    arcs: number[][][];
    objects: Record<string, AtlasLayer>;
  }
  export function feature(atlas: Atlas, layer: AtlasLayer): Feature | FeatureCollection;
  export function mesh(atlas: Atlas, layer?: AtlasLayer, filter?: (a: unknown, b: unknown) => boolean): MultiLineString;
}

declare module "us-atlas/states-albers-10m.json" {
  import type { Atlas, AtlasLayer } from "topojson-client";
  const atlas: Atlas & { objects: { states: AtlasLayer; nation: AtlasLayer } };
  export default atlas;
}
