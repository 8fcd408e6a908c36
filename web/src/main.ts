import { createApp } from 'vue';
import { createPinia } from 'pinia';
import App from './App.vue';
import { markPlatform } from './frame/platform';
import './style.css';

// The bench splits the launch at these: every module loaded and run, then the interface mounted.
performance.mark('quillmar:modules-run');
markPlatform(document.documentElement, navigator.userAgent);
createApp(App).use(createPinia()).mount('#app');
performance.mark('quillmar:mounted');
