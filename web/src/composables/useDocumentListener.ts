// A document listener that lives as long as the component that adds it.
import { onBeforeUnmount, onMounted } from 'vue';

export function useDocumentListener<K extends keyof DocumentEventMap>(
  type: K,
  listener: (event: DocumentEventMap[K]) => void,
): void {
  onMounted(() => document.addEventListener(type, listener));
  onBeforeUnmount(() => document.removeEventListener(type, listener));
}
