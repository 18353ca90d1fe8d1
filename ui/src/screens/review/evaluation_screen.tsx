// The Evaluation: Season Review's last page. How the university judged the
// season, the job security behind it, the coach points it paid, the invites
// of the user's program, the offers of other programs and the league's
// coaching carousel. Taking a job or joining a conference hands the new game
// state to the shell, which moves the version and so reloads the page.

import { useEffect, useState, type CSSProperties } from "react";
import { api } from "../../api/client";
import type { CarouselEntry, Colors, EvaluationView, InviteEntry, OfferEntry } from "../../api/commands";
import { useLoad } from "../../kit/load";
import { ConfirmButton } from "../../kit/buttons";
import { DetailPane, Page, Section } from "../../kit/frame";
import { Empty, ErrorLine, Skeleton, error_text } from "../../kit/placeholders";
import { useToast } from "../../kit/toast";
import { StatTile, Tiles } from "../../kit/values";
import { CoachPointsPanel, SecurityMeter } from "../../parts/career_parts";
import { DEPARTURE_WORDS } from "../../parts/career_rules";
import { CoachLink } from "../../parts/coach_parts";
import { ConferenceLink, ProgramLink, useConferencePages } from "../../parts/page_links";
import { ShellHeader, useShell } from "../../context/context";
import { schoolTheme } from "../../theme/colour";
import {
  STATUS_WORDS,
  can_join,
  grade_tone,
  invite_facts,
  invites_disabled,
  invites_empty,
  invites_shown,
  mandate_tile,
  offer_finish,
  offer_opening,
  offers_title,
  recruiting_tile,
  score_tile,
  season_count,
  security_tile,
  signed_tenth,
  verdict_band,
  type Tone,
} from "./evaluation_rules";
import "./review.css";

type Loaded = { view: EvaluationView; colors: Map<number, Colors> };

function tone_class(tone: Tone | undefined): string | undefined {
  return tone ? `tone-${tone}` : undefined;
}

function VerdictBand({ view }: { view: EvaluationView }) {
  const band = verdict_band(view);
  return (
    <section className={`ev-band is-${band.tone ?? "plain"}`} aria-label="Verdict">
      <div className="eyebrow">{band.eyebrow}</div>
      <h2>{band.heading}</h2>
      <div className="ev-band-line">{band.sentence}</div>
    </section>
  );
}

function SeasonTiles({ view }: { view: EvaluationView }) {
  const score = score_tile(view);
  const mandate = mandate_tile(view);
  const recruiting = recruiting_tile(view);
  const security = security_tile(view);
  return (
    <Tiles columns={4}>
      <StatTile
        label="Season score"
        numeric
        value={
          <>
            {score.value} <span className="tone-faint ev-of">{score.faint}</span>
          </>
        }
        sub={<span className={tone_class(score.subTone)}>{score.sub}</span>}
      />
      <StatTile label="Mandate" value={mandate.value} sub={mandate.sub} />
      <StatTile
        label="Recruiting"
        value={recruiting.value}
        sub={
          <>
            {recruiting.sub}
            {recruiting.part && (
              <>
                {" · "}
                <span className={tone_class(recruiting.part.tone)}>{recruiting.part.text}</span>
              </>
            )}
          </>
        }
      />
      <StatTile
        label="Job security"
        numeric
        value={
          <>
            {security.value}{" "}
            <span className={`ev-word ${tone_class(security.word?.tone) ?? ""}`}>{security.word?.label}</span>
          </>
        }
        sub={<span className={tone_class(security.subTone)}>{security.sub}</span>}
      />
    </Tiles>
  );
}

function SecuritySection({ view }: { view: EvaluationView }) {
  return (
    <Section label="Job security">
      <SecurityMeter value={view.security} previous={view.security_before} />
      <p className="ev-note">
        Last four grades, newest weighted most:{" "}
        {view.grades.map((g, i) => (
          <span key={i}>
            {i > 0 && <span className="tone-faint"> · </span>}
            <span className={`num tone-${grade_tone(g)}`}>{signed_tenth(g)}</span>
          </span>
        ))}
        {!view.firing && <span className="tone-faint"> · Firing is off in this save.</span>}
      </p>
    </Section>
  );
}

function InviteCard({
  invite,
  from,
  showJoin,
  busy,
  onJoin,
}: {
  invite: InviteEntry;
  from: string;
  showJoin: boolean;
  busy: boolean;
  onJoin: () => void;
}) {
  const facts = invite_facts(invite);
  const pages = useConferencePages();
  const shell = useShell();
  return (
    <article className="ev-card" aria-label={invite.abbrev}>
      <div className="ev-card-band">
        <div className="eyebrow">{facts.band}</div>
        <div className="ev-card-title">
          <ConferenceLink conference={invite.abbrev}>{invite.abbrev}</ConferenceLink>
        </div>
        <div className="ev-card-sub">{invite.name}</div>
      </div>
      <dl className="ev-facts">
        <dt>Payout</dt>
        <dd className="num">
          {facts.payout}
          {facts.payout_change && (
            <span className={tone_class(facts.payout_change.tone)}> {facts.payout_change.text}</span>
          )}
        </dd>
        <dt>Travel</dt>
        <dd className="num">
          {facts.travel}
          {facts.travel_change && (
            <span className={tone_class(facts.travel_change.tone)}> {facts.travel_change.text}</span>
          )}
        </dd>
        <dt>Exit fee</dt>
        <dd className="num">
          {facts.exit_fee}
          <span className="tone-faint"> a year × 5</span>
        </dd>
        <dt>Swap</dt>
        <dd>
          <ProgramLink id={invite.swap_id}>{invite.swap_school}</ProgramLink>
          <span className="tone-faint"> to {from}</span>
        </dd>
      </dl>
      <div className="ev-card-foot">
        {pages && (
          <button type="button" className="link-button" onClick={() => shell.openConference(invite.abbrev)}>
            Conference page
          </button>
        )}
        {invite.status === "open" ? (
          showJoin && (
            <ConfirmButton
              variant="primary"
              size="sm"
              busy={busy}
              confirm={`Leave the ${from} for the ${invite.abbrev}`}
              onConfirm={onJoin}
            >
              Join
            </ConfirmButton>
          )
        ) : (
          <span className={invite.status === "accepted" ? "tone-good" : "tone-faint"}>
            {STATUS_WORDS[invite.status].invite}
          </span>
        )}
      </div>
    </article>
  );
}

function OfferCard({
  offer,
  from,
  colors,
  busy,
  disabled,
  onTake,
}: {
  offer: OfferEntry;
  from: string;
  colors: Colors | undefined;
  busy: boolean;
  disabled: boolean;
  onTake: () => void;
}) {
  const finish = offer_finish(offer);
  return (
    <article className="ev-card" aria-label={offer.school}>
      <div className="ev-card-band school-band" style={colors ? (schoolTheme(colors) as CSSProperties) : undefined}>
        <div className="eyebrow">
          <ConferenceLink conference={offer.conference}>{offer.conference}</ConferenceLink>
        </div>
        <div className="ev-card-title">{offer.school}</div>
        <div className="ev-card-sub">{offer.nickname}</div>
      </div>
      <dl className="ev-facts">
        <dt>Prestige</dt>
        <dd className="num">{offer.prestige}</dd>
        <dt>Team OVR</dt>
        <dd className="num">{offer.team_ovr}</dd>
        <dt>Last season</dt>
        <dd className="num">
          {`${offer.w}-${offer.l}`}
          {finish && <span className="tone-faint"> · {finish}</span>}
        </dd>
        <dt>Opening</dt>
        <dd>{offer_opening(offer)}</dd>
      </dl>
      <div className="ev-card-foot">
        <ProgramLink id={offer.program_id}>Team page</ProgramLink>
        {offer.status === "open" ? (
          <ConfirmButton
            variant="primary"
            size="sm"
            busy={busy}
            disabled={disabled}
            confirm={`Leave ${from} for ${offer.school}`}
            onConfirm={onTake}
          >
            Take Job
          </ConfirmButton>
        ) : (
          <span className={offer.status === "accepted" ? "tone-good" : "tone-faint"}>
            {STATUS_WORDS[offer.status].offer}
          </span>
        )}
      </div>
    </article>
  );
}

function CarouselRow({ entry }: { entry: CarouselEntry }) {
  const word = DEPARTURE_WORDS[entry.departure];
  return (
    <li className={entry.yours ? "ev-carousel-row is-mine" : "ev-carousel-row"}>
      <div className="ev-carousel-who">
        <ProgramLink id={entry.program_id}>{entry.school}</ProgramLink>
        <div className="tone-faint">
          <CoachLink id={entry.coach_id}>{entry.coach}</CoachLink>
          {` · ${season_count(entry.seasons)}`}
        </div>
      </div>
      <span className="tone-faint num">{entry.prestige}</span>
      <span className={entry.departure === "fired" ? "tone-bad" : "tone-muted"}>{word.label}</span>
    </li>
  );
}

export function Carousel({ entries }: { entries: readonly CarouselEntry[] }) {
  return (
    <Section label="Coaching carousel" count={entries.length}>
      {entries.length === 0 ? (
        <Empty title="No changes" />
      ) : (
        <ul className="ev-carousel">
          {entries.map((e) => (
            <CarouselRow key={`${e.coach_id}:${e.program_id}`} entry={e} />
          ))}
        </ul>
      )}
    </Section>
  );
}

// Taking a job or joining a conference, one at a time; the new game state
// goes to the shell.
function useMoves(view: EvaluationView, onError: (error: string | null) => void) {
  const shell = useShell();
  const toast = useToast();
  const [taking, setTaking] = useState<number | null>(null);
  const [joining, setJoining] = useState<number | null>(null);

  // After a failed move the stored game may still have changed: read it
  // again so the shell never shows the user at a program he has left.
  const refresh = () => {
    api.gameState().then(shell.gameState, () => undefined);
  };

  const take = (offer: OfferEntry) => {
    setTaking(offer.program_id);
    onError(null);
    api.acceptOffer(offer.program_id).then(
      (game) => {
        toast({
          title: `Hired by ${offer.school}`,
          body: `${offer.conference} · Prestige ${offer.prestige}`,
          tone: "good",
        });
        setTaking(null);
        shell.gameState(game);
      },
      (e: unknown) => {
        setTaking(null);
        onError(error_text(e));
        refresh();
      },
    );
  };
  const join = (invite: InviteEntry) => {
    setJoining(invite.conference_id);
    onError(null);
    api.acceptInvite(invite.conference_id).then(
      (game) => {
        toast({
          title: `Joined the ${invite.abbrev}`,
          body: `${invite.swap_school} moves to the ${view.invites.from}`,
          tone: "good",
        });
        setJoining(null);
        shell.gameState(game);
      },
      (e: unknown) => {
        setJoining(null);
        onError(error_text(e));
        refresh();
      },
    );
  };
  return { taking, joining, busy: taking !== null || joining !== null, take, join };
}

type Moves = ReturnType<typeof useMoves>;

// The points the season paid and where the coach places them.
function CoachRatingsSection({ view, onPlaced }: { view: EvaluationView; onPlaced: () => void }) {
  const [coach, setCoach] = useState(view.coach);
  useEffect(() => setCoach(view.coach), [view.coach]);
  return (
    <Section
      label="Coach ratings"
      actions={
        view.points > 0 ? (
          <span className="tone-good">{`+${view.points} points earned`}</span>
        ) : (
          <span className="tone-faint">No points earned</span>
        )
      }
    >
      <CoachPointsPanel
        coach={coach}
        onPlaced={(next) => {
          setCoach(next);
          onPlaced();
        }}
      />
    </Section>
  );
}

function InvitesSection({ view, moves }: { view: EvaluationView; moves: Moves }) {
  const invites = view.invites.invites;
  const disabled = invites_disabled(view, moves.busy);
  return (
    <Section label="Conference invites" count={invites.length}>
      {invites.length === 0 ? (
        <p className="tone-faint">{invites_empty(view.invites)}</p>
      ) : (
        <div className={disabled ? "ev-cards is-disabled" : "ev-cards"}>
          {invites.map((i) => (
            <InviteCard
              key={i.conference_id}
              invite={i}
              from={view.invites.from}
              showJoin={can_join(invites, i, disabled) || moves.joining === i.conference_id}
              busy={moves.joining === i.conference_id}
              onJoin={() => moves.join(i)}
            />
          ))}
        </div>
      )}
    </Section>
  );
}

function OffersSection({ loaded, moves }: { loaded: Loaded; moves: Moves }) {
  const { view } = loaded;
  return (
    <Section label={offers_title(view)} count={view.offers.length}>
      {view.offers.length === 0 ? (
        <p className="tone-faint">No offers.</p>
      ) : (
        <div className="ev-cards">
          {view.offers.map((o) => (
            <OfferCard
              key={o.program_id}
              offer={o}
              from={view.school}
              colors={loaded.colors.get(o.program_id)}
              busy={moves.taking === o.program_id}
              disabled={moves.busy}
              onTake={() => moves.take(o)}
            />
          ))}
        </div>
      )}
    </Section>
  );
}

export function EvaluationBody({
  loaded,
  onPlaced,
  onError,
}: {
  loaded: Loaded;
  onPlaced: () => void;
  onError: (error: string | null) => void;
}) {
  const { view } = loaded;
  const moves = useMoves(view, onError);
  return (
    <div className="ev-layout">
      <div className="ev-main">
        <VerdictBand view={view} />
        <SeasonTiles view={view} />
        <div className="ev-columns">
          <SecuritySection view={view} />
          <CoachRatingsSection view={view} onPlaced={onPlaced} />
        </div>
        {invites_shown(view) && <InvitesSection view={view} moves={moves} />}
        <OffersSection loaded={loaded} moves={moves} />
      </div>
    </div>
  );
}

export function EvaluationScreen() {
  const shell = useShell();
  const load = useLoad(
    () =>
      Promise.all([api.evaluation(), api.listPrograms().catch(() => [])]).then(([view, programs]): Loaded => ({
        view,
        colors: new Map(programs.map((p) => [p.id, p.colors])),
      })),
    shell.version,
  );
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    if (load.data) setLoaded(load.data);
  }, [load.data]);
  const shown = load.data ?? loaded;
  const failure = load.error ?? error;
  return (
    <div className="ev-split">
      <Page className="ev-page">
        <ShellHeader title="Evaluation" />
        {failure !== null && failure !== undefined && <ErrorLine error={failure} />}
        {shown && load.error === undefined ? (
          <EvaluationBody loaded={shown} onPlaced={() => shell.changed()} onError={setError} />
        ) : (
          <Skeleton rows={10} />
        )}
      </Page>
      {shown && load.error === undefined && (
        <DetailPane>
          <Carousel entries={shown.view.carousel} />
        </DetailPane>
      )}
    </div>
  );
}
