// The preview of a program on Choose a Program: its standing and money, its
// facilities, its best players and its assistants, so the user sees what he
// would take over.

import type { ProgramCard, ProgramPreview } from "../../api/commands";
import { KeyValues } from "../../kit/frame";
import { Money, Pips, PositionTag, Rating } from "../../kit/values";

function BestPlayers({ players }: { players: ProgramPreview["best"] }) {
  if (players.length === 0) return <p className="chooser-muted">No players</p>;
  return (
    <table className="chooser-mini">
      <tbody>
        {players.map((p) => (
          <tr key={p.id}>
            <td>
              <PositionTag pos={p.position} />
            </td>
            <td className="chooser-mini-name">
              {p.first_name} {p.last_name}
            </td>
            <td className="chooser-muted">{p.class}</td>
            <td className="al-right">
              <Rating value={p.ovr} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Assistants({ staff }: { staff: ProgramPreview["assistants"] }) {
  if (staff.length === 0) return <p className="chooser-muted">No assistants</p>;
  return (
    <table className="chooser-mini">
      <thead>
        <tr>
          <th />
          <th className="al-right">Rec</th>
          <th className="al-right">Sco</th>
          <th className="al-right">Dev</th>
        </tr>
      </thead>
      <tbody>
        {staff.map((a) => (
          <tr key={a.id}>
            <td className="chooser-mini-name">{a.name}</td>
            <td className="al-right">
              <Rating value={a.recruiting} />
            </td>
            <td className="al-right">
              <Rating value={a.scouting} />
            </td>
            <td className="al-right">
              <Rating value={a.development} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function Preview({ program, preview }: { program: ProgramCard; preview: ProgramPreview }) {
  return (
    <>
      <KeyValues
        pairs={[
          ["Prestige", <span className="num">{program.prestige}</span>],
          ["Team OVR", <Rating value={program.team_ovr} />],
          ["Location", `${program.city}, ${program.state}`],
          ["Reserves", <Money value={preview.reserves} />],
          [
            "Boosters",
            <span>
              <span className="num">{preview.boosters}</span>
              <span className="chooser-muted">
                {" "}
                · up to <Money value={preview.booster_capacity} /> a year
              </span>
            </span>,
          ],
        ]}
      />
      <h3 className="eyebrow chooser-sub">Facilities</h3>
      <KeyValues
        pairs={preview.facilities.map(
          (f) =>
            [
              f.label,
              <span className="chooser-level">
                <Pips value={f.level} label={f.label} />
                <span className="num">{f.level}</span>
              </span>,
            ] as const,
        )}
      />
      <h3 className="eyebrow chooser-sub">Best players</h3>
      <BestPlayers players={preview.best} />
      <h3 className="eyebrow chooser-sub">Assistants</h3>
      <Assistants staff={preview.assistants} />
    </>
  );
}
