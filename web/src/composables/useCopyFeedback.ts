// Copying to the clipboard, with the button's word telling how it went for a moment after.
import { onBeforeUnmount, ref, type Ref } from 'vue';
import { writeClipboardText } from '../ipc';

export const COPY_RESET_MS = 1500;

export type CopyLabel = 'Copy' | 'Copied' | 'Copy failed';

export interface CopyFeedback {
  label: Readonly<Ref<CopyLabel>>;
  copy(text: string): Promise<void>;
}

export function useCopyFeedback(): CopyFeedback {
  const label = ref<CopyLabel>('Copy');
  let timer: ReturnType<typeof setTimeout> | null = null;

  // Counted from the last copy, so that a second copy keeps the word up longer.
  function restartTimer(): void {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      label.value = 'Copy';
    }, COPY_RESET_MS);
  }

  async function copy(text: string): Promise<void> {
    try {
      await writeClipboardText(text);
      label.value = 'Copied';
    } catch {
      label.value = 'Copy failed';
    }
    restartTimer();
  }

  onBeforeUnmount(() => {
    if (timer !== null) clearTimeout(timer);
  });

  return { label, copy };
}
