// A page change must not drop the focus on the body, where the next Tab would go astray.
import { watch, type Ref } from 'vue';
import { createArrivalFocus } from '../frame/arrivalFocus';
import { useSessionStore } from '../stores/session';

/** `frame` is the element holding the header and the page. */
export function usePageFocus(frame: Ref<HTMLElement | null>): void {
  const session = useSessionStore();
  const arrivalFocus = createArrivalFocus(() => frame.value);
  watch(
    () => session.view,
    () => arrivalFocus.changing(session.history.length, session.returnedFrom !== null),
    { flush: 'sync' },
  );
  watch(
    () => session.view,
    () => arrivalFocus.arrived(),
    { flush: 'post' },
  );
}
