// League Setup's Conferences tab: the board of conferences (or, with
// promotion, of tiers sorted by prestige) with its toolbar to save the
// changed universe or put it back as loaded. The draft itself is held by its
// hook; this only draws it and hands the board's moves back.

import type { Universe } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Empty, Skeleton } from "../../kit/placeholders";
import { ConferenceBoard } from "./conference_board";
import { tiered, type Change } from "./league";
import type { UniverseDraft } from "./universe_draft";

export function ConferencesTab({
  draft,
  tiers,
  promoting,
  change,
  problems,
  count,
  onSave,
  onEdit,
}: {
  draft: UniverseDraft;
  tiers: Universe | null;
  promoting: boolean;
  change: Change | null;
  problems: number;
  count: number;
  onSave: () => void;
  onEdit: (school: string) => void;
}) {
  const { detail, conferences, programs } = draft;
  const board_view = detail && promoting ? (tiers ? tiered(detail, tiers, programs) : null) : { conferences, programs };
  return (
    <>
      <div className="setup-toolbar">
        {change?.changed && (
          <>
            <Button disabled={problems > 0} onClick={onSave}>
              Save as Universe
            </Button>
            <Button onClick={draft.reset}>Reset</Button>
          </>
        )}
        <span className="setup-toolbar-note">
          {promoting ? "Sorted by prestige · " : ""}
          {count} {promoting ? "tiers" : "conferences"}
        </span>
      </div>
      {detail === null ? (
        draft.loading ? (
          <Skeleton rows={8} />
        ) : (
          <Empty title="No universe loaded" />
        )
      ) : board_view === null ? (
        <Skeleton rows={8} />
      ) : (
        <ConferenceBoard
          mode={promoting ? "tier" : "free"}
          conferences={board_view.conferences}
          programs={board_view.programs}
          selected={draft.shownConference}
          onSelect={draft.show_conference}
          onRename={draft.rename}
          onMove={draft.move}
          onAdd={draft.add_conference}
          onRemove={draft.remove_conference}
          onEdit={onEdit}
        />
      )}
    </>
  );
}
