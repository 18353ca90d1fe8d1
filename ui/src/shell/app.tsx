// The root of the interface until the shell's screens arrive: the frame,
// the zoom keys, the stored motion setting and the program's version.

import { useEffect } from "react";
import { api } from "../api/client";
import { Loaded, useLoad } from "../api/load";
import { Frame, FrameBody, Page, PageHeader, Section, Sidebar, SidebarFoot, KeyValues } from "../kit/frame";
import { ToastHost } from "../kit/toast";
import { setReduceMotion } from "../theme/motion";
import { UiScaleControl, useZoomKeys } from "../theme/scale";
import { setNaming } from "../naming/naming";

export function App() {
  useZoomKeys();
  useEffect(() => {
    api.getSettings().then((s) => setReduceMotion(s.reduce_motion), () => undefined);
  }, []);
  setNaming();
  const info = useLoad(() => api.appInfo(), 0);
  return (
    <ToastHost>
      <Frame
        sidebar={
          <Sidebar>
            <SidebarFoot>
              <UiScaleControl />
            </SidebarFoot>
          </Sidebar>
        }
      >
        <FrameBody>
          <Page>
            <PageHeader eyebrow="Head coach" title="Tovrane Pellmaw" />
            <Section label="About">
              <Loaded load={info} rows={1}>
                {(data) => <KeyValues pairs={[["Version", <span className="num app-version">{data.version}</span>]]} />}
              </Loaded>
            </Section>
          </Page>
        </FrameBody>
      </Frame>
    </ToastHost>
  );
}
