// The dialog in which the coach carves a face into his school's mountain:
// the finished careers at the school, searchable, each with a "Carve" button.

import { useState } from "react";
import { api } from "../../api/client";
import type { RushmoreCandidate } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { SearchBox } from "../../kit/inputs";
import { Modal } from "../../kit/modal";
import { Empty, ErrorLine, Skeleton } from "../../kit/placeholders";
import { DataTable, type Column } from "../../kit/table";
import { PositionTag } from "../../kit/values";
import { RushmoreName } from "../../parts/program_mountain";
import {
  eligible_candidates,
  legacy_of,
  LEGACY_TIP_SCHOOL,
  summary_line,
  war_text,
  years_text,
} from "../../parts/rushmore_rules";

export type PickTarget = { replace: { player_id: number; name: string } | null };

// Carving one face (or replacing the chosen one) at a time; a refusal
// leaves the dialog open with its reason.
function useCarve(target: PickTarget, onPicked: () => void) {
  const [busy, setBusy] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const carve = async (c: RushmoreCandidate) => {
    setBusy(c.player_id);
    setError(null);
    try {
      await api.rushmorePick(c.player_id, target.replace?.player_id ?? null);
      onPicked();
    } catch (reason) {
      setError(failure_text(reason));
      setBusy(null);
    }
  };
  return { busy, error, carve };
}

// The player and his career, position, years, WAR, legacy and the button.
function candidate_columns(
  busy: number | null,
  carve: (c: RushmoreCandidate) => Promise<void>,
): Column<RushmoreCandidate>[] {
  return [
    {
      key: "player",
      label: "Player",
      sort: (c) => c.name,
      render: (c) => (
        <span className="rm-pick-player">
          <strong>
            <RushmoreName c={c} />
          </strong>
          <span className="cell-muted">{summary_line(c)}</span>
        </span>
      ),
    },
    { key: "pos", label: "Pos", width: 52, render: (c) => <PositionTag quiet pos={c.position} /> },
    {
      key: "years",
      label: "Years",
      width: 84,
      sort: (c) => c.first,
      render: (c) => <span className="num">{years_text(c.first, c.last)}</span>,
    },
    {
      key: "war",
      label: "WAR",
      width: 60,
      align: "right",
      sort: (c) => c.war ?? -Infinity,
      render: (c) => <span className="num">{war_text(c.war)}</span>,
    },
    {
      key: "legacy",
      label: "Legacy",
      title: LEGACY_TIP_SCHOOL,
      width: 64,
      align: "right",
      sort: (c) => c.score ?? -1,
      render: (c) => <span className="num">{legacy_of(c.score) ?? "—"}</span>,
    },
    {
      key: "carve",
      label: "",
      width: 84,
      align: "right",
      render: (c) => (
        <Button
          variant="primary"
          size="sm"
          busy={busy === c.player_id}
          disabled={busy !== null}
          onClick={() => void carve(c)}
        >
          Carve
        </Button>
      ),
    },
  ];
}

export function PickFaceDialog({
  target,
  faces,
  onClose,
  onPicked,
}: {
  target: PickTarget;
  faces: readonly number[];
  onClose: () => void;
  onPicked: () => void;
}) {
  const load = useLoad(() => api.rushmoreCandidates(), "candidates");
  const [search, setSearch] = useState("");
  const { busy, error, carve } = useCarve(target, onPicked);
  const columns = candidate_columns(busy, carve);

  const rows = load.data ? eligible_candidates(load.data, faces, search) : null;
  return (
    <Modal label="Pick a face" onClose={onClose} className="rm-pick-dialog">
      <h2>{target.replace ? `Replace ${target.replace.name}` : "Pick a Face"}</h2>
      <div className="screen-toolbar">
        <SearchBox value={search} onChange={setSearch} placeholder="Player" width={240} />
        {rows && <span className="muted">{rows.length} eligible</span>}
      </div>
      {error !== null && <ErrorLine error={error} />}
      {load.error !== undefined ? (
        <ErrorLine error={load.error} />
      ) : rows === null ? (
        <Skeleton rows={6} />
      ) : rows.length === 0 ? (
        <Empty title="No finished careers here yet" />
      ) : (
        <div className="rm-pick-rows">
          <DataTable columns={columns} rows={rows} rowKey={(c) => c.player_id} compact label="Eligible players" />
        </div>
      )}
    </Modal>
  );
}
