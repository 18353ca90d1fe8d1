// The achievements dialog of the main menu: how many are unlocked, and each
// one with the day it was reached. Names and descriptions are shown as the
// back end gives them; the naming layer leaves them alone.

import { api } from "../api/client";
import type { Achievement } from "../api/commands";
import { useLoad } from "../kit/load";
import { Icon } from "../kit/icons";
import { Modal } from "../kit/modal";
import { ErrorLine, Skeleton } from "../kit/placeholders";

export function unlocked_share(list: readonly Achievement[]): { n: number; total: number; percent: number } {
  const n = list.filter((a) => a.unlocked !== null).length;
  const total = list.length;
  return { n, total, percent: total === 0 ? 0 : (100 * n) / total };
}

export function AchievementsDialog({ onClose }: { onClose: () => void }) {
  const load = useLoad(() => api.achievements(), 0);
  return (
    <Modal label="Achievements" onClose={onClose} className="achievements-dialog">
      {load.error !== undefined ? (
        <ErrorLine error={load.error} />
      ) : load.data === undefined ? (
        <Skeleton rows={6} />
      ) : (
        <AchievementList list={load.data} />
      )}
    </Modal>
  );
}

function AchievementList({ list }: { list: readonly Achievement[] }) {
  const { n, total, percent } = unlocked_share(list);
  return (
    <>
      <div className="achievements-head">
        <h2 className="dialog-title">Achievements</h2>
        <span className="achievements-count num">
          {n} of {total}
        </span>
      </div>
      <div
        className="unlock-meter"
        role="meter"
        aria-label="Unlocked"
        aria-valuenow={n}
        aria-valuemin={0}
        aria-valuemax={total}
      >
        <div className="unlock-meter-fill" style={{ width: `${percent}%` }} />
      </div>
      <ul className="achievements-list">
        {list.map((a) => (
          <li key={a.id} className={a.unlocked !== null ? "achievement unlocked" : "achievement"}>
            <span className="achievement-icon">
              <Icon name={a.unlocked !== null ? "medal" : "check"} size={18} />
            </span>
            <span className="achievement-text">
              <strong>{a.name}</strong>
              <span className="achievement-description">{a.description}</span>
            </span>
            <span className="achievement-day num">
              {a.unlocked !== null
                ? new Date(a.unlocked * 1000).toLocaleDateString(undefined, { dateStyle: "medium" })
                : ""}
            </span>
          </li>
        ))}
      </ul>
    </>
  );
}
