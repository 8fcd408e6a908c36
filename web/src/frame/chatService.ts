// The chat service rolls are shared to. Its address is a build setting; the default is the
// partner site that config/build_settings.cmake gives the backend.

export const CHAT_SERVICE = 'https://discord.com';

/** How a webhook link begins, as the link field and its refusal show it. */
export const WEBHOOK_LINK_FORM = `${CHAT_SERVICE}/api/webhooks/…`;
