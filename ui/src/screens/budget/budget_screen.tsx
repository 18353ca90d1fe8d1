// The program's money on one page: in the budget phase the editable Budget
// page (the year's allocation, facility projects), in every other phase the
// read-only Finances page with the same sections and no actions.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { api } from "../../api/client";
import type { AllocationEffects, BudgetView, FacilityRow } from "../../api/commands";
import { failure_text } from "../../api/transport";
import { Button } from "../../kit/buttons";
import { formatMoney } from "../../kit/format";
import { Page, PageHeader, Section } from "../../kit/frame";
import { Slider } from "../../kit/inputs";
import { ErrorLine, Skeleton } from "../../kit/placeholders";
import { useToast } from "../../kit/toast";
import { BooksTables, BooksTiles, SeasonsChart } from "./books";
import { BoostersSection } from "./boosters";
import {
  SLIDER_STEP,
  budget_set_toast,
  development_range,
  development_text,
  is_dirty,
  project_toast,
  recruiting_range,
  recruiting_text,
  reserves_after,
  reserves_sub,
  set_budget_state,
  shown_effects,
  stored_amounts,
  type Amounts,
} from "./budget_rules";
import { FacilitiesSection, type ProjectKind } from "./facilities";
import { StaffSection } from "./staff_section";
import "./budget.css";

export const FORECAST_DELAY_MS = 60;

export type BudgetScreenProps = {
  editable: boolean;
  version: number;
  header?: (title: string) => ReactNode;
  // The sliders hold amounts not yet set (editable page only).
  onUnset?: (unset: boolean) => void;
};

const plain_header = (title: string) => <PageHeader title={title} />;

// The budget view and the sliders' amounts. A view from the back end moves
// the sliders unless they hold amounts not yet set; the shell hears whether
// they do, and hears "nothing unset" when the page goes.
function useBudget(editable: boolean, version: number, onUnset: BudgetScreenProps["onUnset"]) {
  const [view, setView] = useState<BudgetView | undefined>(undefined);
  const [amounts, setAmounts] = useState<Amounts>({ development: 0, recruiting: 0 });
  const [error, setError] = useState<string | undefined>(undefined);

  const dirty = is_dirty(editable, view, amounts);
  // Read by the loader without making it depend on every slider move.
  const dirty_now = useRef(dirty);
  dirty_now.current = dirty;

  const take = (next: BudgetView, keep_sliders: boolean) => {
    setView(next);
    if (!keep_sliders) setAmounts(stored_amounts(next));
  };

  useEffect(() => {
    let current = true;
    api.budget().then(
      (next) => current && take(next, dirty_now.current),
      (reason: unknown) => current && setError(failure_text(reason)),
    );
    return () => {
      current = false;
    };
  }, [version]);

  useEffect(() => {
    if (editable) onUnset?.(dirty);
  }, [editable, dirty, onUnset]);
  useEffect(() => () => onUnset?.(false), [onUnset]);

  return { view, amounts, setAmounts, error, setError, dirty, take };
}

// The forecast follows the sliders a moment later; a newer move cancels
// the call, an answer overtaken by newer amounts is dropped, and a
// failure keeps the effects shown.
function useForecast(view: BudgetView | undefined, amounts: Amounts) {
  const [forecast, setForecast] = useState<AllocationEffects | null>(null);
  const asked = useRef(0);
  const has_books = view?.current != null;
  useEffect(() => {
    if (!has_books) return;
    const ask = ++asked.current;
    const timer = window.setTimeout(() => {
      api.allocationForecast(amounts.development, amounts.recruiting).then(
        (answer) => ask === asked.current && setForecast(answer),
        () => undefined,
      );
    }, FORECAST_DELAY_MS);
    return () => {
      window.clearTimeout(timer);
      if (ask === asked.current) asked.current++;
    };
  }, [amounts.development, amounts.recruiting, view, has_books]);
  return forecast;
}

// The page's one running action at a time: setting the budget or starting a
// facility project; each answer is the whole view, shown with a toast.
function useBudgetActions(
  amounts: Amounts,
  take: (next: BudgetView, keep_sliders: boolean) => void,
  setError: (text: string | undefined) => void,
) {
  const [running, setRunning] = useState<string | null>(null);
  const toast = useToast();

  const act = async (key: string, run: () => Promise<BudgetView>, after: (next: BudgetView) => void) => {
    if (running !== null) return;
    setRunning(key);
    setError(undefined);
    try {
      const next = await run();
      take(next, false);
      after(next);
    } catch (failure) {
      setError(failure_text(failure));
    } finally {
      setRunning(null);
    }
  };

  const set_budget = () =>
    act(
      "alloc",
      () => api.setAllocation(amounts.development, amounts.recruiting),
      () => toast(budget_set_toast(amounts)),
    );
  const project = (kind: ProjectKind, row: FacilityRow) =>
    act(
      `${kind}-${row.kind}`,
      () => (kind === "build" ? api.startProject(row.kind) : api.renovate(row.kind)),
      (next) =>
        toast(
          project_toast(
            kind,
            row,
            next.facilities.find((f) => f.kind === row.kind),
          ),
        ),
    );
  return { running, setRunning, set_budget, project };
}

export function BudgetScreen({ editable, version, header = plain_header, onUnset }: BudgetScreenProps) {
  const { view, amounts, setAmounts, error, setError, dirty, take } = useBudget(editable, version, onUnset);
  const forecast = useForecast(view, amounts);
  const { running, setRunning, set_budget, project } = useBudgetActions(amounts, take, setError);

  const title = editable ? "Budget" : "Finances";
  if (view === undefined) {
    return (
      <Page className="budget-page">
        {header(title)}
        <ErrorLine error={error} />
        <Skeleton rows={10} />
      </Page>
    );
  }

  const after = reserves_after(view, amounts);
  return (
    <Page className="budget-page">
      {header(title)}
      <ErrorLine error={error} />
      <BooksTiles view={view} reservesSub={reserves_sub(view, dirty, after)} />
      {view.current && (
        <Allocation
          view={view}
          editable={editable}
          amounts={amounts}
          dirty={dirty}
          after={after}
          effects={shown_effects(view, dirty, forecast)}
          running={running}
          onChange={setAmounts}
          onSet={set_budget}
        />
      )}
      {view.current && <SeasonsChart view={view} />}
      <BooksTables view={view} />
      <FacilitiesSection
        facilities={view.facilities}
        books={view.current}
        reserves={view.reserves}
        editable={editable}
        running={running}
        onProject={project}
      />
      <BoostersSection view={view} />
      <StaffSection
        view={view}
        editable={editable}
        busy={running}
        onBusy={setRunning}
        onError={(text) => setError(text ?? undefined)}
        onAnswer={(next) => take(next, false)}
      />
    </Page>
  );
}

function Allocation({
  view,
  editable,
  amounts,
  dirty,
  after,
  effects,
  running,
  onChange,
  onSet,
}: {
  view: BudgetView;
  editable: boolean;
  amounts: Amounts;
  dirty: boolean;
  after: number;
  effects: AllocationEffects;
  running: string | null;
  onChange: (amounts: Amounts) => void;
  onSet: () => void;
}) {
  const stored = stored_amounts(view);
  const dev = development_range(stored.development);
  const rec = recruiting_range(stored.recruiting);
  const state = set_budget_state(dirty, after, running !== null);
  return (
    <Section label="Programs">
      <div className="budget-sliders">
        <Slider
          label="Player development"
          value={amounts.development}
          min={0}
          max={dev.max}
          step={SLIDER_STEP}
          format={formatMoney}
          saved={stored.development}
          marks={dev.marks}
          disabled={!editable}
          onChange={(development) => onChange({ ...amounts, development })}
          sub={development_text(effects, view, dirty)}
        />
        <Slider
          label="Recruiting"
          value={amounts.recruiting}
          min={0}
          max={rec.max}
          step={SLIDER_STEP}
          format={formatMoney}
          saved={stored.recruiting}
          marks={rec.marks}
          disabled={!editable}
          onChange={(recruiting) => onChange({ ...amounts, recruiting })}
          sub={recruiting_text(effects)}
        />
      </div>
      {editable && (
        <div className="budget-foot">
          {dirty ? (
            <>
              <span className="budget-unsaved">Unsaved</span>
              <span className={after < 0 ? "tone-bad" : undefined}>Reserves after {formatMoney(after)}</span>
              <Button size="sm" variant="quiet" disabled={running !== null} onClick={() => onChange(stored)}>
                Reset
              </Button>
            </>
          ) : (
            <span className="cell-muted">{formatMoney(stored.development + stored.recruiting)} a year</span>
          )}
          <Button
            variant="primary"
            disabled={!state.enabled}
            busy={running === "alloc"}
            onClick={onSet}
            {...(state.title === undefined ? {} : { title: state.title })}
          >
            Set Budget
          </Button>
        </div>
      )}
    </Section>
  );
}
