import { defineStore } from 'pinia';
import { ref } from 'vue';
import * as commands from '../ipc/commands';
import type { RolledDice } from '../ipc/commands';
import type { RollResult } from '../roll';

export const SHARE_NOTICES = {
  gone: 'Discord no longer accepts this webhook. Share is off.',
  dropped: 'Rolling too fast for Discord. Some rolls were not posted.',
  slowed_down: 'Discord asked Quillmar to slow down. Some rolls were not posted.',
  failed: "Couldn't post to Discord.",
} as const;

export const NAME_REFUSED = 'Use 32 characters or fewer.';
export const NAME_NOT_SAVED = "Couldn't save the name.";

export type MessageKind = 'information' | 'failure';

/** The record a roll is posted from. */
export function sharedRoll(result: RollResult): RolledDice {
  return {
    label: result.action.name,
    expression: result.action.expression,
    mode: result.mode,
    values: result.dice.map((die) => die.value),
  };
}

export const useShareStore = defineStore('share', () => {
  const saved = ref(false);
  const on = ref(false);
  const name = ref('');
  const nameDraft = ref('');
  const notice = ref('');
  const message = ref('');
  const messageKind = ref<MessageKind>('information');
  const testing = ref(false);

  /** The latest roll made while sharing was on, until it is revealed. */
  let pending: { roll: number; record: RolledDice } | null = null;

  async function load(): Promise<void> {
    try {
      const status = await commands.discordStatus();
      saved.value = status.saved;
      on.value = status.sharing;
      name.value = status.name;
      nameDraft.value = name.value;
    } catch {
      saved.value = false;
      on.value = false;
    }
  }

  async function setOn(wanted: boolean): Promise<void> {
    try {
      on.value = await commands.setSharing(wanted);
    } catch {
      on.value = false;
    }
    if (on.value) notice.value = '';
  }

  function rolled(roll: number, result: RollResult | null): void {
    pending = on.value && result ? { roll, record: sharedRoll(result) } : null;
  }

  function revealed(roll: number): void {
    if (pending?.roll !== roll) return;
    const { record } = pending;
    pending = null;
    void post(record);
  }

  async function post(record: RolledDice): Promise<void> {
    let outcome: commands.ShareOutcome;
    try {
      outcome = await commands.shareRoll(record);
    } catch {
      outcome = 'failed';
    }
    if (outcome === 'posted') {
      notice.value = '';
    } else if (outcome === 'off') {
      on.value = false;
    } else if (outcome === 'gone') {
      on.value = false;
      notice.value = SHARE_NOTICES.gone;
    } else if (outcome === 'dropped' || outcome === 'slowed_down') {
      notice.value = SHARE_NOTICES[outcome];
    } else {
      notice.value = SHARE_NOTICES.failed;
    }
  }

  function clearNotice(): void {
    notice.value = '';
  }

  function say(text: string, kind: MessageKind): void {
    message.value = text;
    messageKind.value = kind;
  }

  async function saveName(typed: string): Promise<void> {
    try {
      const cleaned = await commands.saveDiscordName(typed);
      if (cleaned !== null) {
        name.value = cleaned;
        nameDraft.value = cleaned;
      }
    } catch (error) {
      say(error instanceof Error && error.message === 'invalid' ? NAME_REFUSED : NAME_NOT_SAVED, 'failure');
    }
  }

  async function saveNameDraft(): Promise<void> {
    if (nameDraft.value !== name.value) await saveName(nameDraft.value);
  }

  return {
    saved,
    on,
    name,
    nameDraft,
    notice,
    message,
    messageKind,
    testing,
    load,
    setOn,
    rolled,
    revealed,
    post,
    clearNotice,
    say,
    saveName,
    saveNameDraft,
  };
});
