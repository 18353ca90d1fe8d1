// What stands behind the player links: one provider around the in-save
// screens keeps the open profile panel, the preview card and the cache of
// profile requests the previews share. The links themselves live with the
// parts every screen uses.
//
// The cache holds one request per player per data version: a new version
// starts it empty, and a failed request is dropped so the next preview asks
// again.

import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { PlayerProfile } from "../../api/commands";
import { ProfileContext, type ProfileLinks } from "../../parts/player_link";
import { PREVIEW_CLOSE_MS, PREVIEW_OPEN_MS } from "./profile_rules";
import { PreviewCard } from "./preview_card";
import { ProfilePanel } from "./profile_panel";

export type ProfileCache = { version: number; entries: Map<number, Promise<PlayerProfile>> };

// The request for a player, shared by every link of this version.
export function cached_profile(
  cache: ProfileCache,
  playerId: number,
  load: (id: number) => Promise<PlayerProfile>,
): Promise<PlayerProfile> {
  const known = cache.entries.get(playerId);
  if (known) return known;
  const request = load(playerId);
  cache.entries.set(playerId, request);
  request.catch(() => {
    if (cache.entries.get(playerId) === request) cache.entries.delete(playerId);
  });
  return request;
}

type Preview = { playerId: number; link: HTMLElement };

export function ProfileProvider({
  version,
  navKey,
  previews,
  openOnEnter = null,
  children,
}: {
  version: number;
  // The screen and tab; a change closes the open panel.
  navKey: string;
  // Off where names are not players' links to preview (the recruiting screen).
  previews: boolean;
  openOnEnter?: number | null;
  children?: ReactNode;
}) {
  const [openId, setOpenId] = useState<number | null>(openOnEnter);
  const [preview, setPreview] = useState<Preview | null>(null);
  const cache = useRef<ProfileCache>({ version, entries: new Map() });
  if (cache.current.version !== version) cache.current = { version, entries: new Map() };

  const open_timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const close_timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stop = (timer: typeof open_timer) => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  // A new screen or tab closes the panel; entering one may open a player.
  const shown_key = useRef(navKey);
  useEffect(() => {
    if (shown_key.current === navKey) return;
    shown_key.current = navKey;
    setOpenId(openOnEnter);
  }, [navKey, openOnEnter]);

  const offered = previews && openId === null;
  const offered_now = useRef(offered);
  offered_now.current = offered;

  const dismiss = useCallback(() => {
    stop(open_timer);
    stop(close_timer);
    setPreview(null);
  }, []);

  const links = useMemo<ProfileLinks>(
    () => ({
      version,
      open: (playerId) => {
        dismiss();
        setOpenId(playerId);
      },
      enter: (playerId, link) => {
        stop(close_timer);
        stop(open_timer);
        open_timer.current = setTimeout(() => {
          open_timer.current = null;
          if (offered_now.current) setPreview({ playerId, link });
        }, PREVIEW_OPEN_MS);
      },
      leave: () => {
        stop(open_timer);
        stop(close_timer);
        close_timer.current = setTimeout(() => {
          close_timer.current = null;
          setPreview(null);
        }, PREVIEW_CLOSE_MS);
      },
      dismiss,
    }),
    [version, dismiss],
  );

  useEffect(() => () => dismiss(), [dismiss]);
  useEffect(() => {
    if (!offered) dismiss();
  }, [offered, dismiss]);

  const load = useCallback((id: number) => cached_profile(cache.current, id, api.playerProfile), []);

  return (
    <ProfileContext.Provider value={links}>
      {children}
      {preview !== null && offered && (
        <PreviewCard
          key={preview.playerId}
          link={preview.link}
          load={() => load(preview.playerId)}
          onEnter={() => stop(close_timer)}
          onLeave={links.leave}
          onClose={dismiss}
        />
      )}
      {openId !== null && (
        <ProfilePanel key={openId} playerId={openId} version={version} onClose={() => setOpenId(null)} />
      )}
    </ProfileContext.Provider>
  );
}
