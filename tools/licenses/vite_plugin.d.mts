import type { Plugin } from 'vite';

/** The licence list of the packages in the built bundle, as the lazily loaded `virtual:licenses`. */
export function bundledLicenses(): Plugin;
