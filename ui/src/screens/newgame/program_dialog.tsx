// Editing one program of a new game's universe: its names, place, prestige
// and colours. Nothing changes until "Save", which only the checks allow.

import { useRef, useState, type Ref } from "react";
import type { UniverseProgram } from "../../api/commands";
import { Button } from "../../kit/buttons";
import { Field } from "../../kit/inputs";
import { Modal } from "../../kit/modal";
import { SchoolSwatch } from "../../theme/schools";
import { useFirstFocus } from "./universe_dialogs";
import {
  COLOR_MAX_CHARS,
  form_program,
  is_color,
  PRESTIGE_MAX_CHARS,
  program_checks,
  program_form,
  type ProgramForm,
} from "./program_form";

function TextField({
  label,
  value,
  onChange,
  maxLength,
  ref,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  maxLength?: number;
  ref?: Ref<HTMLInputElement>;
}) {
  return (
    <Field label={label}>
      <input
        ref={ref}
        className="text-input"
        value={value}
        maxLength={maxLength}
        onChange={(e) => onChange(e.target.value)}
      />
    </Field>
  );
}

function ColorField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <div className="color-field">
      <span className="field-label">{label}</span>
      <span className="color-field-inputs">
        <input
          type="color"
          aria-label={`${label} color`}
          value={is_color(value) ? value.toLowerCase() : "#000000"}
          onChange={(e) => onChange(e.target.value.toUpperCase())}
        />
        <input
          className="text-input"
          aria-label={label}
          value={value}
          maxLength={COLOR_MAX_CHARS}
          onChange={(e) => onChange(e.target.value)}
        />
      </span>
    </div>
  );
}

export function ProgramDialog({
  opened,
  others,
  onSave,
  onClose,
}: {
  // The program as the dialog opens on it: its edit, else the stored one.
  opened: UniverseProgram;
  // The schools of every other working program.
  others: readonly string[];
  onSave: (program: UniverseProgram) => void;
  onClose: () => void;
}) {
  const [form, setForm] = useState<ProgramForm>(() => program_form(opened));
  const school_field = useRef<HTMLInputElement>(null);
  useFirstFocus(school_field);
  const problems = program_checks(form, others);
  const set = (key: keyof ProgramForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));
  const colors =
    is_color(form.primary) && is_color(form.secondary)
      ? { primary: form.primary, secondary: form.secondary }
      : { primary: opened.primary, secondary: opened.secondary };
  const save = () => {
    if (problems.length === 0) onSave(form_program(form, opened.conference));
  };

  return (
    <Modal label={`Edit ${opened.school}`} onClose={onClose} className="program-dialog">
      <h2 className="dialog-title program-dialog-title">
        <SchoolSwatch colors={colors} />
        <span>{form.school.trim() || opened.school}</span>
      </h2>
      <form
        className="program-form"
        onSubmit={(e) => {
          e.preventDefault();
          save();
        }}
      >
        <div className="program-form-grid">
          <TextField label="School" value={form.school} onChange={set("school")} ref={school_field} />
          <TextField label="Nickname" value={form.nickname} onChange={set("nickname")} />
          <TextField label="City" value={form.city} onChange={set("city")} />
          <TextField label="State" value={form.state} onChange={set("state")} />
          <TextField label="Latitude" value={form.lat} onChange={set("lat")} />
          <TextField label="Longitude" value={form.lon} onChange={set("lon")} />
          <TextField label="Prestige" value={form.prestige} onChange={set("prestige")} maxLength={PRESTIGE_MAX_CHARS} />
          <span />
          <ColorField label="Primary" value={form.primary} onChange={set("primary")} />
          <ColorField label="Secondary" value={form.secondary} onChange={set("secondary")} />
        </div>
        {problems.length > 0 && (
          <ul className="problem-list" aria-label="Problems">
            {problems.map((p) => (
              <li key={p}>{p}</li>
            ))}
          </ul>
        )}
        <div className="dialog-buttons">
          <Button onClick={onClose}>Cancel</Button>
          <Button type="submit" variant="primary" disabled={problems.length > 0}>
            Save
          </Button>
        </div>
      </form>
    </Modal>
  );
}
