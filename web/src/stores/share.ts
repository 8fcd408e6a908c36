import { defineStore } from 'pinia';
import { ref } from 'vue';
import * as commands from '../ipc/commands';
import type { RolledDice, TestOutcome } from '../ipc/commands';
import { WEBHOOK_LINK_FORM } from '../frame/chatService';
import type { RollResult } from '../roll';

export const SHARE_NOTICES = {
  gone: 'Discord no longer accepts this webhook. Share is off.',
  dropped: 'Rolling too fast for Discord. Some rolls were not posted.',
  slowed_down: 'Discord asked Quillmar to slow down. Some rolls were not posted.',
  failed: "Couldn't post to Discord.",
} as const;

/** The longest display name chat shows, in characters. */
export const NAME_LIMIT = 32;

export const NAME_REFUSED = 'Use 32 characters or fewer.';
export const NAME_NOT_SAVED = "Couldn't save the name.";

export const WEBHOOK_REFUSED = `Use a Discord webhook link: ${WEBHOOK_LINK_FORM}`;
export const WEBHOOK_NOT_SAVED = "Couldn't save the webhook.";
export const WEBHOOK_SAVED = 'Webhook saved. Turn on Share beside Last roll to post your rolls.';
export const WEBHOOK_NOT_REMOVED = "Couldn't remove the webhook.";
export const WEBHOOK_REMOVED = 'Webhook removed.';

export const TEST_MESSAGES: Readonly<Record<TestOutcome, string>> = {
  sent: 'Test sent. Check the channel.',
  failed: "Couldn't post to Discord.",
  too_soon: 'Try again in a moment.',
  gone: 'Discord no longer accepts this webhook. Save a new one, or remove it.',
  no_webhook: 'Save a webhook first.',
};

export type MessageKind = 'information' | 'failure';

/** The one backend error word the page tells apart: a link or a name it refuses. */
function refused(error: unknown): boolean {
  return error instanceof Error && error.message === 'invalid';
}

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
  /** A draft being saved: leaving the page right after the field commits asks for it again. */
  let savingDraft: { text: string; done: Promise<void> } | null = null;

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

  /** Answers whether the link was saved. */
  async function saveWebhook(link: string): Promise<boolean> {
    try {
      await commands.saveDiscordWebhook(link);
    } catch (error) {
      if (refused(error)) {
        say(WEBHOOK_REFUSED, 'failure');
      } else {
        say(WEBHOOK_NOT_SAVED, 'failure');
        // The backend turns sharing off before it stores a link, even when storing then fails.
        await load();
      }
      return false;
    }
    on.value = false;
    saved.value = true;
    say(WEBHOOK_SAVED, 'information');
    return true;
  }

  async function removeWebhook(): Promise<void> {
    try {
      await commands.removeDiscordWebhook();
    } catch {
      say(WEBHOOK_NOT_REMOVED, 'failure');
      await load();
      return;
    }
    saved.value = false;
    on.value = false;
    say(WEBHOOK_REMOVED, 'information');
  }

  async function sendTest(): Promise<void> {
    if (testing.value) return;
    testing.value = true;
    let outcome: TestOutcome;
    try {
      outcome = await commands.sendDiscordTest();
    } catch {
      outcome = 'failed';
    } finally {
      testing.value = false;
    }
    if (outcome === 'gone') on.value = false;
    say(TEST_MESSAGES[outcome], outcome === 'sent' ? 'information' : 'failure');
  }

  async function saveName(typed: string): Promise<void> {
    try {
      const cleaned = await commands.saveDiscordName(typed);
      if (cleaned !== null) {
        name.value = cleaned;
        nameDraft.value = cleaned;
      }
    } catch (error) {
      say(refused(error) ? NAME_REFUSED : NAME_NOT_SAVED, 'failure');
    }
  }

  async function saveNameDraft(): Promise<void> {
    const text = nameDraft.value;
    if (text === name.value) return;
    if (savingDraft?.text === text) return savingDraft.done;
    const saving = { text, done: saveName(text) };
    savingDraft = saving;
    try {
      await saving.done;
    } finally {
      if (savingDraft === saving) savingDraft = null;
    }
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
    saveWebhook,
    removeWebhook,
    sendTest,
    saveName,
    saveNameDraft,
  };
});
