// The frame's one-line status text.

export const UNSAVED_CHANGE = "Couldn't save your last change. It is kept until you quit.";
export const LOAD_FAILED = "Couldn't load saved data.";
export const FILES_RESET = 'Some saved data could not be read and was reset.';
export const LINK_NOT_UNDERSTOOD = 'Quillmar did not understand that link.';

export interface StatusFacts {
  saveFailed: boolean;
  loadFailed: boolean;
  filesReset: boolean;
  linkNotUnderstood: boolean;
  shareNotice: string;
}

export function statusText(facts: StatusFacts): string {
  const parts: string[] = [];
  if (facts.saveFailed) parts.push(UNSAVED_CHANGE);
  if (facts.loadFailed) parts.push(LOAD_FAILED);
  else if (facts.filesReset) parts.push(FILES_RESET);
  if (facts.linkNotUnderstood) parts.push(LINK_NOT_UNDERSTOOD);
  if (facts.shareNotice !== '') parts.push(facts.shareNotice);
  return parts.join(' ');
}
