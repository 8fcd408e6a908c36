// Keeps the popover window as tall as the frame's content, and hands the pages the width change.
import { computed, onBeforeUnmount, onMounted, provide, ref, type ComputedRef, type Ref } from 'vue';
import { contentHeight } from '../frame/contentHeight';
import { SET_WIDTH } from '../frame/provided';
import { createSizeRequester, MAX_HEIGHT } from '../frame/sizeRequester';
import * as commands from '../ipc/commands';

export interface FrameElements {
  /** The whole frame: header, panel and status line. */
  frame: Ref<HTMLElement | null>;
  /** The panel that scrolls when the window is capped. */
  panel: Ref<HTMLElement | null>;
  /** The box around the page, inside the panel's padding. */
  page: Ref<HTMLElement | null>;
}

export interface PopoverSize {
  /** The frame's height limit in pixels: the granted height once one is known. */
  maxHeight: ComputedRef<number>;
  /** Changes the width tier; completes when the window has the new width. */
  setWidth(width: number): Promise<void>;
}

export function usePopoverSize(elements: FrameElements): PopoverSize {
  const sizeCap = ref<number | null>(null);
  let resizeObserver: ResizeObserver | null = null;
  let hiddenChanges: MutationObserver | null = null;

  const sizer = createSizeRequester({
    request: (width, height) => commands.setPopoverSize(width, height),
    contentHeight: () => {
      const outer = elements.frame.value;
      const scroller = elements.panel.value;
      const content = elements.page.value;
      if (!outer || !scroller || !content) return 0;
      const padding = getComputedStyle(scroller);
      return contentHeight({
        frame: outer.getBoundingClientRect().height,
        panel: scroller.getBoundingClientRect().height,
        panelScrollHeight: scroller.scrollHeight,
        panelContent:
          content.getBoundingClientRect().height + parseFloat(padding.paddingTop) + parseFloat(padding.paddingBottom),
      });
    },
    innerWidth: () => window.innerWidth,
    nextFrame: () => new Promise((resolve) => requestAnimationFrame(() => resolve())),
    onCap: (height) => (sizeCap.value = height),
  });

  provide(SET_WIDTH, sizer.setWidth);

  onMounted(() => {
    const frame = elements.frame.value;
    if (typeof ResizeObserver !== 'undefined') {
      resizeObserver = new ResizeObserver(() => sizer.measured());
      if (frame) resizeObserver.observe(frame);
      if (elements.page.value) resizeObserver.observe(elements.page.value);
    }
    // A hidden page gets no resize notifications (they come with painting), and the popover starts
    // hidden: while hidden, every change of the frame's content is measured directly, so that the
    // window already has the content's height when it is shown.
    if (typeof MutationObserver !== 'undefined' && frame) {
      hiddenChanges = new MutationObserver(() => {
        if (document.visibilityState === 'hidden') sizer.measured();
      });
      hiddenChanges.observe(frame, { childList: true, subtree: true, characterData: true, attributes: true });
    }
  });

  onBeforeUnmount(() => {
    resizeObserver?.disconnect();
    hiddenChanges?.disconnect();
  });

  return { maxHeight: computed(() => sizeCap.value ?? MAX_HEIGHT), setWidth: sizer.setWidth };
}
