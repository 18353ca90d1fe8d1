// The league rules of a new game, one row a rule: its name, its control and
// a line on what the choice means. The field offers only the sizes the
// universe can fill.

import type { ReactNode } from "react";
import type { ConferenceTournaments, Rules } from "../../api/commands";
import { Segmented, Slider, Toggle } from "../../kit/inputs";
import { currentNaming } from "../../naming/naming";
import { clamp_weekends, field_options, MAX_PROMOTION, MIN_CONFERENCE_WEEKENDS, SEASON_WEEKENDS } from "./league";
import {
  bids_text,
  field_stages,
  firing_text,
  hosting_text,
  invites_text,
  midweek_text,
  on_off,
  promotion_text,
  TOURNAMENT_OPTIONS,
  weekends_text,
} from "./rules";

function RuleRow({ label, note, children }: { label: string; note: string; children?: ReactNode }) {
  return (
    <div className="rule-row">
      <div className="rule-label">{label}</div>
      <div className="rule-control">{children}</div>
      <div className="rule-note">{note}</div>
    </div>
  );
}

// The group names the switch; the switch itself reads On or Off.
function Switch({ label, on, onChange }: { label: string; on: boolean; onChange: (on: boolean) => void }) {
  return (
    <span role="group" aria-label={label}>
      <Toggle checked={on} onChange={onChange} label={on_off(on)} />
    </span>
  );
}

const PROMOTION_OPTIONS = Array.from({ length: MAX_PROMOTION + 1 }, (_, n) => ({
  value: String(n),
  label: n === 0 ? "Off" : String(n),
}));

export function RulesEditor({
  rules,
  onChange,
  programs,
  conferences,
}: {
  rules: Rules;
  onChange: (rules: Rules) => void;
  // Working programs, and conferences (or tiers) as the summary counts them.
  programs: number;
  conferences: number;
}) {
  const set = <K extends keyof Rules>(key: K, value: Rules[K]) => onChange({ ...rules, [key]: value });
  const promoting = rules.promotion > 0;
  return (
    <div className="rules-editor">
      <RuleRow label="Field" note={field_stages(rules.field, currentNaming())}>
        <Segmented
          label="Field"
          value={String(rules.field)}
          options={field_options(programs).map((size) => ({ value: String(size), label: String(size) }))}
          onChange={(v) => set("field", Number(v))}
        />
      </RuleRow>
      <RuleRow label="Automatic bids" note={bids_text(rules.automatic_bids, rules.field, conferences)}>
        <Switch label="Automatic bids" on={rules.automatic_bids} onChange={(on) => set("automatic_bids", on)} />
      </RuleRow>
      <RuleRow
        label="Conference tournaments"
        note={TOURNAMENT_OPTIONS.find((o) => o.value === rules.conference_tournaments)?.text ?? ""}
      >
        <Segmented
          label="Conference tournaments"
          value={rules.conference_tournaments}
          options={TOURNAMENT_OPTIONS.map((o) => ({ value: o.value, label: o.label }))}
          onChange={(v) => set("conference_tournaments", v as ConferenceTournaments)}
        />
      </RuleRow>
      <RuleRow label="Hosting standards" note={hosting_text(rules.hosting_standards)}>
        <Switch
          label="Hosting standards"
          on={rules.hosting_standards}
          onChange={(on) => set("hosting_standards", on)}
        />
      </RuleRow>
      <RuleRow label="Conference weekends" note={weekends_text(rules.conference_weekends)}>
        <Slider
          label="Weekends"
          value={rules.conference_weekends}
          min={MIN_CONFERENCE_WEEKENDS}
          max={SEASON_WEEKENDS}
          step={1}
          onChange={(n) => set("conference_weekends", clamp_weekends(n))}
        />
      </RuleRow>
      <RuleRow label="Midweek games" note={midweek_text(rules.midweek_games)}>
        <Switch label="Midweek games" on={rules.midweek_games} onChange={(on) => set("midweek_games", on)} />
      </RuleRow>
      <RuleRow label="Coach firing" note={firing_text(rules.coach_firing)}>
        <Switch label="Coach firing" on={rules.coach_firing} onChange={(on) => set("coach_firing", on)} />
      </RuleRow>
      <RuleRow label="Promotion & relegation" note={promotion_text(rules.promotion)}>
        <Segmented
          label="Promotion and relegation"
          value={String(rules.promotion)}
          options={PROMOTION_OPTIONS}
          onChange={(v) => set("promotion", Number(v))}
        />
      </RuleRow>
      <RuleRow label="Conference invites" note={invites_text(rules)}>
        {promoting ? (
          <span className="rule-fixed">Off</span>
        ) : (
          <Switch
            label="Conference invites"
            on={rules.conference_invites}
            onChange={(on) => set("conference_invites", on)}
          />
        )}
      </RuleRow>
    </div>
  );
}
